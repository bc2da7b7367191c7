// The create command and the generation run: the job is taken from the pages,
// a worker thread produces the pictures and the pages of the project type, and
// the window follows the run through WindowActions only.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/create_command.h"
#include "imaging/metadata_limits.h"
#include "model/project.h"
#include "model/template_config.h"
#include "pages/draft_text.h"
#include "pages/run_preview.h"
#include "platform/file_system.h"

namespace {

// True when some JPEG of the coming run would get a metadata text cut.
bool MetadataCutInRun(const CProject& project) {
  if (project.settings.formatIndex != 0) return false;  // only JPEGs carry the texts
  const MetadataTexts texts = project.CurrentMetadataTexts();
  if (imaging::JpegTextsFor(texts, "").cut) return true;
  return std::any_of(project.items.begin(), project.items.end(), [&](const auto& item) {
    return !item->isAlbum && imaging::JpegTextsFor(texts, item->caption).cut;
  });
}

// Size A at 0 x 0: the run ends before it starts.
bool ProducesNothing(const JobSettings& job) { return job.widthA == 0 && job.heightA == 0; }

// The pages of the project type; batch conversion and numbers outside every
// family write none. False when a draft or the own page could not be read, so
// that pages of an earlier run are not taken for stale ones.
bool WritePagesOfType(CProject& project, const std::string& folder) {
  const std::size_t failuresBefore = project.report.Failures();
  switch (FamilyOf(project.projectType)) {
    case ProjectFamily::OwnPage:
      project.CopyControlSet(folder);
      project.WriteOwnWebPage(folder);
      break;
    case ProjectFamily::WebAlbum:
      return project.WriteWebAlbumPages(folder);
    case ProjectFamily::WebAlbumWithSlideshow:
      return project.WriteWebAlbumPages(folder) && project.WriteAlbumSlidePages(folder);
    case ProjectFamily::HtmlSlideshow:
      return project.WriteHtmlSlideshow(folder);
    case ProjectFamily::PreviewSlideshow:
      return project.WritePreviewSlideshow(folder);
    case ProjectFamily::ScriptSlideshow:
      return project.WriteScriptSlideshow(folder);
    case ProjectFamily::Batch:
    case ProjectFamily::None:
      break;
  }
  return project.report.Failures() == failuresBefore;
}

// The sizes of the job, A before B before C.
std::vector<CProject::SizeToMake> SizesOf(const JobSettings& settings) {
  std::vector<CProject::SizeToMake> sizes;
  if (settings.widthA > 0) sizes.push_back({settings.widthA, settings.heightA, settings.prefixA, "A"});
  if (settings.widthB > 0) sizes.push_back({settings.widthB, settings.heightB, settings.prefixB, "B"});
  if (settings.widthC > 0) sizes.push_back({settings.widthC, settings.heightC, settings.prefixC, "C"});
  return sizes;
}

// What the run wrote, as the project now records it.
void CollectResult(const CProject& project, RunResult& result) {
  for (const auto& item : project.items) {
    if (!item->isAlbum) result.pictures.push_back({item.get(), item->outputIndex, item->outputFiles});
  }
  result.counts = {project.fileCount, project.folderCount, project.totalBytes};
  const std::string firstPage = project.settings.projectPath + FirstPageFileName(project.settings.shortName);
  if (ShowsFirstPage(project.projectType) && platform::IsRegularFile(firstPage)) result.firstPage = firstPage;
}

// The run's work inside the job frame: pictures of every size, then the
// template's resources and the pages, then the output summary.
void GenerateOutput(CProject& project, RunResult& result) {
  const JobSettings& settings = project.settings;
  project.report.Clear();
  if (MetadataCutInRun(project)) {
    project.report.AddNotice("", settings.projectPath,
                             "texts too long for the JPEG metadata were cut to fit (IPTC values 32000 bytes, all "
                             "IPTC texts 60000, the comment 65000)");
  }
  project.window->ShowAnimation(true);
  // With workers, one of them reads the watermark (see ConvertPictures): a
  // damaged file then costs the watermark, not the run.
  if (project.pool.program.empty()) project.PrepareWatermark();
  if (project.OutputFolderUsable()) {
    project.output.Begin(settings.projectPath, OutputWriter::Mode::Build, settings.rebuildAll, project.report);
    project.ProduceSizes(settings.projectPath, SizesOf(settings));
    bool complete = false;
    if (!project.EndRunOnFolderFailure()) {
      project.CopyTemplateResources(settings.projectPath);
      complete = WritePagesOfType(project, settings.projectPath);
      complete = !project.EndRunOnFolderFailure() && complete;
    }
    // Files of earlier runs go only when this one wrote all it meant to.
    project.output.End(complete && !project.cancelRequested);
  }
  project.ReleaseWatermark();
  project.SummarizeOutput(settings.projectPath);
  project.UnlockOutputFolder();
  CollectResult(project, result);

  project.window->ShowAnimation(false);
  if (project.cancelRequested) {
    project.window->PointPreview(project.InformationPagePath(0));
  } else {
    project.window->GoToNextPage();
  }
}

}  // namespace

CProject::CreateResult CProject::OnCreateProject() {
  using Outcome = CreateResult::Outcome;
  if (IsRunActive()) return {Outcome::RunActive, {}, {}};
  if (engine::NeedsOwnPage(projectType, projectSettings)) return {Outcome::NeedsOwnPage, {}, {}};

  settings = engine::MakeJobSettings(imageSettings, projectSettings, createPage);
  if (!IsRunnableProjectType(projectType)) {
    return {Outcome::NoProjectType, std::string(engine::kNoProjectTypeText),
            std::string(engine::kNoProjectTypeCaption)};
  }
  if (!ProducesNothing(settings) && LockOutputFolder() == platform::FolderLock::Result::HeldElsewhere) {
    return {Outcome::OutputBusy,
            "In den Ausgabeordner " + settings.projectPath +
                " schreibt gerade ein anderer Lauf. Bitte warten Sie, bis er beendet ist, "
                "oder wählen Sie einen anderen Projektnamen.",
            "Galvora"};
  }
  for (const auto& item : items) item->outputFiles.clear();
  if (!ProducesNothing(settings)) lastRunFolder = settings.projectPath;
  StartWorker([this] { RunGeneration(); });
  return {Outcome::Started, {}, {}};
}

std::vector<PlannedFile> CProject::PlanOutput() {
  if (IsRunActive()) return {};
  settings = engine::MakeJobSettings(imageSettings, projectSettings, createPage);
  if (!IsRunnableProjectType(projectType) || ProducesNothing(settings)) return {};
  // The plan names the pictures as a run would, and forgets them again.
  std::vector<std::vector<std::string>> kept;
  for (const auto& item : items) kept.push_back(std::exchange(item->outputFiles, {}));
  report.Clear();
  WindowActions* const shownTo = std::exchange(window, &noWindowActions_);  // a plan shows no progress
  output.Begin(settings.projectPath, OutputWriter::Mode::Plan, settings.rebuildAll, report);
  ProduceSizes(settings.projectPath, SizesOf(settings));
  CopyTemplateResources(settings.projectPath);
  const bool complete = WritePagesOfType(*this, settings.projectPath);
  output.End(complete);
  std::vector<PlannedFile> plan = output.plan();
  window = shownTo;
  report.Clear();
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->outputFiles = std::move(kept[i]);
  return plan;
}

RunResult CProject::RunGeneration() {
  RunResult result;
  if (ProducesNothing(settings)) return result;
  result.outcome = RunJob(WorkOutcome::Work::Run, &report, [&] { GenerateOutput(*this, result); });
  return result;
}

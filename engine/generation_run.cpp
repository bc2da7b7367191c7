// The create command and the generation run: the job is taken from the pages,
// a worker thread produces the pictures and the pages of the project type, and
// the window follows the run through WindowActions only.
#include <string>

#include "engine/create_command.h"
#include "engine/metadata_limits.h"
#include "model/project.h"
#include "model/template_config.h"
#include "platform/file_system.h"

namespace {

// Size A at 0 x 0: the run ends before it starts.
bool ProducesNothing(const JobSettings& job) { return job.widthA == 0 && job.heightA == 0; }

// The pages of the project type; batch conversion and numbers outside every
// family write none.
void WritePagesOfType(CProject& project, const std::string& folder) {
  switch (FamilyOf(project.projectType)) {
    case ProjectFamily::OwnPage:
      project.CopyControlSet(folder);
      project.WriteOwnWebPage(folder);
      break;
    case ProjectFamily::WebAlbum:
      project.WriteWebAlbumPages(folder);
      break;
    case ProjectFamily::WebAlbumWithSlideshow:
      project.WriteWebAlbumPages(folder);
      project.WriteAlbumSlidePages(folder);
      break;
    case ProjectFamily::HtmlSlideshow:
      project.WriteHtmlSlideshow(folder);
      break;
    case ProjectFamily::PreviewSlideshow:
      project.WritePreviewSlideshow(folder);
      break;
    case ProjectFamily::ScriptSlideshow:
      project.WriteScriptSlideshow(folder);
      break;
    case ProjectFamily::Batch:
    case ProjectFamily::None:
      break;
  }
}

}  // namespace

CProject::CreateResult CProject::OnCreateProject() {
  using Outcome = CreateResult::Outcome;
  if (workerActive_) return {Outcome::RunActive, {}, {}};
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

bool CProject::StartWorker(std::function<void()> work) {
  if (workerActive_) return false;
  cancelRequested = false;
  if (worker_.joinable()) worker_.join();  // the last worker has ended or is ending
  workerActive_ = true;
  worker_ = std::jthread([this, work = std::move(work)](std::stop_token stop) {
    // Destroying the project asks the worker to stop like the Stop button does.
    std::stop_callback onStop(stop, [this] { cancelRequested = true; });
    work();
    workerActive_ = false;
  });
  return true;
}

int CProject::RunGeneration() {
  if (ProducesNothing(settings)) return 0;
  runState = RunState::Running;
  if (cancelRequested) runState = RunState::Cancelling;
  report.Clear();
  if (engine::MetadataCutInRun(*this)) {
    report.AddNotice("", settings.projectPath,
                     "texts too long for the JPEG metadata were cut to fit (IPTC values 32000 bytes, all IPTC "
                     "texts 60000, the comment 65000)");
  }

  window->SetCreateEnabled(false);
  window->SetBusy(true);
  window->ShowAnimation(true);
  // With workers, one of them reads the watermark (see ConvertPictures): a
  // damaged file then costs the watermark, not the run.
  if (pool.program.empty()) PrepareWatermark();
  if (OutputFolderUsable()) {
    std::vector<SizeToMake> sizes;
    if (settings.widthA > 0) sizes.push_back({settings.widthA, settings.heightA, settings.prefixA, "A"});
    if (settings.widthB > 0) sizes.push_back({settings.widthB, settings.heightB, settings.prefixB, "B"});
    if (settings.widthC > 0) sizes.push_back({settings.widthC, settings.heightC, settings.prefixC, "C"});
    ProduceSizes(settings.projectPath, sizes);

    if (!EndRunOnFolderFailure()) {
      CopyTemplateResources(settings.projectPath);
      WritePagesOfType(*this, settings.projectPath);
      EndRunOnFolderFailure();
    }
  }
  ReleaseWatermark();
  SummarizeOutput(settings.projectPath);

  window->ShowAnimation(false);
  if (cancelRequested) {
    window->PointPreview(appFolder + "resources/DE/0.html");
  } else {
    window->GoToNextPage();
  }
  window->SetBusy(false);
  window->SetCreateEnabled(true);
  const bool cancelled = cancelRequested;
  cancelRequested = false;
  UnlockOutputFolder();
  runState = RunState::Idle;
  // The window's bottom row replaces the last progress line by the outcome.
  const WorkOutcome outcome = WorkOutcome::Of(WorkOutcome::Work::Run, cancelled, report);
  window->WorkFinished(outcome);
  return static_cast<int>(outcome.problems);
}

void CProject::RequestCancel() {
  cancelRequested = true;
  RunState running = RunState::Running;
  runState.compare_exchange_strong(running, RunState::Cancelling);
}

void CProject::WaitForRun() {
  if (worker_.joinable()) worker_.join();
}

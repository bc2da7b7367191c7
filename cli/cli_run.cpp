// The job of galvora-cli: template, options, import, then the same create
// command and run as the window's "Projekt erstellen".
#include "cli/cli_run.h"

#include <signal.h>
#include <atomic>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/apply_options.h"
#include "cli/console_window.h"
#include "cli/project_file_options.h"
#include "cli/publish_step.h"
#include "engine/create_command.h"
#include "model/import_filters.h"
#include "model/project.h"
#include "model/template_config.h"
#include "platform/file_system.h"
#include "platform/temporary_file.h"

namespace cli {
namespace {

// Ctrl-C: the first asks the run to stop as the Stop button does; the second
// ends the process at once, after removing the files being written.
std::atomic<bool>* g_cancelFlag = nullptr;
std::atomic<int> g_interrupts{0};  // lock-free, so safe in a handler

// fetch_add returns the count before this signal, so only the first signal just raises the cancel
// flag; any later one removes the files being written and leaves with _exit, which skips
// destructors and exit handlers. SIGTERM counts the same as Ctrl-C.
void OnInterrupt(int) {
  if (g_interrupts.fetch_add(1) == 0) {
    // The flag pointer is null when no handler object is alive.
    if (g_cancelFlag) g_cancelFlag->store(true);
    return;
  }
  platform::RemoveTemporaryFilesNow();
  _exit(kExitCancelled);
}

// Installs the handler for SIGINT and SIGTERM on construction and restores the earlier actions on
// destruction. It shares the globals above, so only one instance should be alive at a time.
class InterruptHandler {
 public:
  explicit InterruptHandler(std::atomic<bool>& cancelFlag) {
    g_cancelFlag = &cancelFlag;
    // Resets the count so that interrupted() reflects only signals received while this object
    // lives.
    g_interrupts.store(0);
    // Zero-initialised, so sa_flags is 0 and no flag such as SA_RESTART is set.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~InterruptHandler() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    // Cleared only after the earlier handlers are back, so OnInterrupt no longer runs and cannot
    // reach the flag after it is gone.
    g_cancelFlag = nullptr;
  }
  // True after the first signal already, not only after the hard stop.
  bool interrupted() const { return g_interrupts.load() > 0; }

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

// The root at depth 0 is not printed, only its descendants; each level indents two more spaces and
// the number is left-aligned in six columns, so a depth-1 entry reads "  1001   label".
void PrintNode(const TemplateNode& node, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  if (depth > 0) std::printf("%s%-6d %s\n", indent.c_str(), node.projectType, node.label.c_str());
  for (const TemplateNode& child : node.children) PrintNode(child, depth + 1);
}

// A saved project keeps its own folder unless the call names another.
void SetCreatePage(const CommandLine& line, CProject& project) {
  // Three cases: an explicit --project-folder wins, a saved project keeps the folder it was loaded
  // with, and otherwise the project's own project folder is used.
  if (const auto folder = line.Value("project-folder")) {
    SetProjectFolder(project.createPage, *folder);
  } else if (!line.Has("project")) {
    SetProjectFolder(project.createPage, project.projectFolder);
  }
  if (const auto name = line.Value("name")) OnProjectNameChanged(project.createPage, *name);
  // Always assigned, so without --rebuild the saved value is replaced by false.
  project.createPage.rebuildAll = line.Has("rebuild");
}

// The template of the call: --type, else the saved project's.
void ChooseTemplate(const CommandLine& line, CProject& project) {
  // --type overrides a saved project's template; a call without --project always goes through
  // ChooseProjectType, which falls back to the default.
  if (line.Has("type") || !line.Has("project")) {
    ChooseProjectType(line, project);
    return;
  }
  // A saved project keeps its template only if that number is runnable.
  if (!IsRunnableProjectType(project.projectType))
    throw OptionError(std::string(engine::kNoProjectTypeCaption) + ": the project names no template; give --type N");
}

void Import(const CommandLine& line, CProject& project) {
  // A saved project brings its own pictures, so inputs are optional only with --project.
  if (line.inputs.empty() && !line.Has("project"))
    throw UsageError("no INPUT given: name image files or folders (see --help)");
  std::vector<std::string> files;
  // Every input is checked before anything is imported, so one bad name stops the call with
  // nothing taken; folders are only skipped in this pass.
  for (const std::string& input : line.inputs) {
    if (platform::IsFolder(input)) continue;
    if (!platform::IsRegularFile(input)) throw UsageError("no such file or folder: " + input);
    files.push_back(input);
  }
  std::int64_t filter = 0;
  if (const auto text = line.Value("filter")) {
    const auto number = ReadIntegerText(*text);
    // The upper bound follows the size of the filter table rather than a fixed number.
    const int last = static_cast<int>(kImportTypeFilters.size()) - 1;
    if (!number || *number < 0 || *number > last) {
      throw OptionError("--filter must be between 0 and " + std::to_string(last) + ", not " + *text);
    }
    filter = *number;
  }
  project.autoOrient = !line.Has("no-auto-orient");
  project.listThumbnails = false;
  // Loose files are imported first in one call, in the given order; folders follow, each in
  // command-line order.
  if (!files.empty()) project.ImportFiles(files, "/");
  for (const std::string& input : line.inputs) {
    if (!platform::IsFolder(input)) continue;
    CProject::FolderImportValues values;
    values.folderPath = input;
    values.albumsFromSubfolders = line.Has("albums");
    // --albums implies --subfolders, since albums are made from subfolders.
    values.includeSubfolders = line.Has("subfolders") || values.albumsFromSubfolders;
    values.typeFilter = static_cast<int>(filter);
    project.ImportFolder(values, "/");
  }
}

// Album entries do not count; a project holding only albums has no pictures.
bool HasImages(const CProject& project) {
  for (const auto& item : project.items)
    if (!item->isAlbum) return true;
  return false;
}

// Failures say what befell the file (`what`: "skipped", "failed"); notices only name it.
void PrintReport(const RunReport& report, const char* what) {
  for (const ReportEntry& entry : report.Entries()) {
    // Name the picture the user gave as well as the file that is missing.
    std::string name = entry.target.empty() ? entry.source : entry.target;
    if (!entry.target.empty() && !entry.source.empty()) name += " from " + entry.source;
    // The parentheses make the right side a std::string first, since `what` is a plain char
    // pointer.
    if (!entry.notice) name = what + (" " + name);
    std::fprintf(stderr, "warning: %s: %s\n", name.c_str(), entry.reason.c_str());
  }
}

const char* StateWord(FileState state) {
  switch (state) {
    case FileState::New: return "new";
    case FileState::Changed: return "changed";
    case FileState::Renamed: return "renamed";
    case FileState::Unchanged: return "unchanged";
    case FileState::Removed: return "removed";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

void PrintPlannedFiles(CProject& project) {
  // Plans the output without writing it; the list is followed by a one-line count and the output
  // path.
  const std::vector<PlannedFile> plan = project.PlanOutput();
  for (const PlannedFile& file : plan) {
    if (file.state == FileState::Renamed) {
      std::printf("%-10s %s (from %s)\n", StateWord(file.state), file.path.c_str(), file.from.c_str());
    } else {
      std::printf("%-10s %s\n", StateWord(file.state), file.path.c_str());
    }
  }
  std::printf("%s in %s\n", PlanSummaryEnglish(CountPlan(plan)).c_str(), project.settings.projectPath.c_str());
}

void PrintSummary(const CProject& project, const ConsoleWindow& console) {
  // Kilobytes are rounded up: 1 byte shows as 1 KB, 1024 bytes as 1, 1025 as 2.
  std::printf("%lld files, %lld KB, %lld folders\n", static_cast<long long>(project.fileCount),
              static_cast<long long>((project.totalBytes + 1023) / 1024),
              static_cast<long long>(project.folderCount));
  std::printf("Output folder: %s\n", project.lastRunFolder.c_str());
  // The first page is printed only when the console has recorded a preview path.
  if (!console.previewPath().empty()) std::printf("First page: %s\n", console.previewPath().c_str());
}

}  // namespace

void PrintTemplates(const CProject& project) { PrintNode(project.BuildTemplateCatalogue(), 0); }

int RunJob(const CommandLine& line, CProject& project) {
  const bool quiet = line.Has("quiet");
  // Progress goes to stderr, so stdout carries only the lists and summaries; the isatty result is
  // passed to the console.
  ConsoleWindow console(stderr, isatty(STDERR_FILENO) == 1, quiet);
  project.window = &console;

  // The saved project is opened first, so the options below override its values.
  OpenSavedProject(line, project);
  console.Finish();
  PrintReport(project.importReport, "skipped");
  // Taken before the report is cleared, so failures in reading the saved project still count in
  // the exit status.
  const bool projectTaken = project.importReport.Failures() == 0;
  project.importReport.Clear();  // told; the imports below have a report of their own
  ChooseTemplate(line, project);
  // Runs after the template choice, so options are checked against and written over the chosen
  // template's values.
  ApplyOptions(line, project);
  if (const auto text = line.Value("jobs")) {
    const auto jobs = ReadIntegerText(*text);
    if (!jobs || *jobs < 1 || *jobs > 256) throw OptionError("--jobs must be between 1 and 256, not " + *text);
    project.pool.workers = static_cast<int>(*jobs);
  }
  SetCreatePage(line, project);
  // Checked after the options, so --size-a can supply a size the template lacks.
  if (project.imageSettings.widthA <= 0)
    throw OptionError("template " + std::to_string(project.projectType) + " sets no size A: give --size-a WxH");
  const std::optional<engine::PublishAddress> publishTo = PublishAddressOf(line, project);
  // Publishing only skips the import and the build and sends the output folder that the job
  // settings name.
  if (publishTo && line.Has("publish-only")) {
    SaveDescribedProject(line, project, quiet);
    const JobSettings job = engine::MakeJobSettings(project.imageSettings, project.projectSettings, project.createPage);
    return PublishSite(line, *publishTo, job.projectPath, quiet);
  }

  Import(line, project);
  console.Finish();
  PrintReport(project.importReport, "skipped");
  if (!HasImages(project)) throw UsageError("no pictures found in the inputs");
  // Saved before the dry-run check, so --save-project is written even when nothing else is.
  SaveDescribedProject(line, project, quiet);

  if (line.Has("dry-run")) {
    PrintPlannedFiles(project);
    return projectTaken && project.importReport.Failures() == 0 ? kExitSuccess : kExitSomeFailed;
  }

  // The window only ever offers existing folders; a script may name a new one.
  std::error_code error;
  // The error code is not read; the folder test below decides instead.
  std::filesystem::create_directories(project.createPage.projectFolder, error);
  if (!platform::IsFolder(project.createPage.projectFolder))
    throw UsageError("cannot create the project folder " + project.createPage.projectFolder);

  // The handler lives only around the build, so a Ctrl-C during import or option handling keeps
  // the default behaviour.
  InterruptHandler interrupts(project.cancelRequested);
  const CProject::CreateResult result = project.OnCreateProject();
  if (result.outcome == CProject::CreateResult::Outcome::OutputBusy)
    throw UsageError("another run is writing the output folder " + project.settings.projectPath +
                     ": wait until it has ended, or choose another --name");
  // Any outcome other than Started or OutputBusy is reported with the text the project gives.
  if (result.outcome != CProject::CreateResult::Outcome::Started) throw UsageError(result.text);
  project.WaitForRun();
  console.Finish();

  PrintReport(project.report, "failed");
  // Checked after the failures are printed; a cancelled run returns 130 whatever else failed.
  if (interrupts.interrupted()) {
    std::fprintf(stderr, "cancelled\n");
    return kExitCancelled;
  }
  if (!quiet) PrintSummary(project, console);
  const bool allWritten = projectTaken && project.report.Failures() == 0 && project.importReport.Failures() == 0;
  if (!publishTo) return allWritten ? kExitSuccess : kExitSomeFailed;
  // Only a build without failures is published; import failures do not block it but still make the
  // status 1.
  if (project.report.Failures() != 0) {
    std::fprintf(stderr, "galvora-cli: not published: the site is not complete\n");
    return kExitSomeFailed;
  }
  const int published = PublishSite(line, *publishTo, project.settings.projectPath, quiet);
  // A publishing failure's own status wins over the build's.
  return published != kExitSuccess ? published : allWritten ? kExitSuccess : kExitSomeFailed;
}

}  // namespace cli

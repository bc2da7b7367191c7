// The output folder of a run: one run at a time per folder, a folder that
// cannot be made or written ends the run with one error instead of one per
// file, and nothing is written outside it.
#include <cerrno>
#include <cstring>
#include <optional>

#include "model/output_marker.h"
#include "model/project.h"
#include "platform/file_system.h"

platform::FolderLock::Result CProject::LockOutputFolder() {
  outputLock_ = platform::FolderLock();
  // The project folder may not exist yet: nothing makes it before a run needs it.
  if (!platform::CreateFolderWithParents(settings.projectPath)) return platform::FolderLock::Result::Failed;
  return outputLock_.TryLock(settings.projectPath);
}

void CProject::UnlockOutputFolder() { outputLock_ = platform::FolderLock(); }

// The marker is the first file of the run, so writing it also proves the folder writable.
bool CProject::OutputFolderUsable() {
  if (!platform::CreateFolder(settings.projectPath)) {
    report.Add("", settings.projectPath, std::string("the output folder cannot be created: ") + std::strerror(errno));
    return false;
  }
  const std::string marker = settings.projectPath + std::string(kOutputMarker);
  if (!platform::WriteFileAtomically(marker, kOutputMarkerText)) {
    report.Add("", settings.projectPath, std::string("the output folder cannot be written: ") + std::strerror(errno));
    return false;
  }
  return true;
}

namespace {

// The system's reason when `reason` ends in one that concerns the whole
// folder or disk rather than one file.
std::optional<std::string> FolderReason(const std::string& reason) {
  for (const int error : {ENOSPC, EDQUOT, EROFS}) {
    const std::string text = std::strerror(error);
    if (reason.ends_with(text)) return text;
  }
  return std::nullopt;
}

}  // namespace

bool CProject::EndRunOnFolderFailure() {
  std::optional<std::string> why;
  for (const ReportEntry& entry : report.Entries()) {
    if ((why = FolderReason(entry.reason))) break;
  }
  if (!why) return false;
  report.RemoveWhere([](const ReportEntry& entry) { return FolderReason(entry.reason).has_value(); });
  report.Add("", settings.projectPath, "the output folder cannot be written: " + *why);
  return true;
}

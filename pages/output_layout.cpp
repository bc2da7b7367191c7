// The output folder beside the pages: the template's resources and the own-page
// button set copied into the images folder, and the statistics of a finished run.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/output_marker.h"
#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/run_preview.h"
#include "platform/file_system.h"

namespace {

// A linked folder is counted but not walked: a link back up would never end.
bool IsLink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error);
}

// The style sheets whose colour and font placeholders take the project's settings.
// The system's reason of the failure just seen.
std::string Why() { return std::strerror(errno); }

bool IsStyleSheet(const std::string& name) { return name == "gvr.css" || name == "gvr2.css"; }

}  // namespace

void CProject::CopyTemplateResources(const std::string& folder) {
  const std::string imagesFolder = platform::WithTrailingSlash(folder) + settings.storageFolder + "/";
  const std::string target = imagesFolder + "_gvr_" + std::to_string(projectType) + "/";
  const std::string source = draftsFolder + std::to_string(projectType) + "/gvr_image_folder/";
  bool targetMade = false;
  const auto makeTarget = [&] {
    if (targetMade) return true;
    if (!MayWriteOutput("", imagesFolder) || !MayWriteOutput("", target)) return false;
    platform::CreateFolder(imagesFolder);
    targetMade = platform::CreateFolder(target);
    if (!targetMade) report.Add("", target, "could not create the resource folder: " + Why());
    return targetMade;
  };
  for (const platform::FolderEntry& entry : platform::ListFolder(source, "*")) {
    if (entry.isFolder) continue;
    if (!makeTarget()) return;
    const std::string copy = target + entry.name;
    if (!MayWriteOutput(source + entry.name, copy)) continue;
    if (!platform::CopyFileReplacing(source + entry.name, copy)) {
      report.Add(source + entry.name, copy, "could not copy the template resource: " + Why());
      continue;
    }
    if (IsStyleSheet(entry.name)) ApplyStylePlaceholders(copy);
  }
  if (!albumsAllowed || !makeTarget() || !MayWriteOutput(draftsFolder + "folder.gif", target + "folder.gif")) return;
  if (!platform::CopyFileReplacing(draftsFolder + "folder.gif", target + "folder.gif")) {
    report.Add(draftsFolder + "folder.gif", target + "folder.gif", "could not copy the album picture: " + Why());
  }
}

void CProject::CopyControlSet(const std::string& folder) {
  const std::string number = ZeroPadded(controlSet, 4);
  const std::string imagesFolder = platform::WithTrailingSlash(folder) + settings.storageFolder + "/";
  const std::string target = imagesFolder + "_ctrl_" + number + "/";
  const std::string source = ctrlFolder + number + "/";
  if (!MayWriteOutput("", imagesFolder) || !MayWriteOutput("", target)) return;
  platform::CreateFolder(imagesFolder);
  if (!platform::CreateFolder(target)) {
    report.Add("", target, "could not create the button folder: " + Why());
    return;
  }
  if (!platform::IsFolder(source)) {
    report.Add(source, target, "the button set does not exist");
    return;
  }
  for (const platform::FolderEntry& entry : platform::ListFolder(source, "*.gif")) {
    if (entry.isFolder || !MayWriteOutput(source + entry.name, target + entry.name)) continue;
    if (!platform::CopyFileReplacing(source + entry.name, target + entry.name)) {
      report.Add(source + entry.name, target + entry.name, "could not copy the button: " + Why());
    }
  }
}

std::int64_t CProject::CountOutput(const std::string& folder) {
  const std::string base = platform::WithTrailingSlash(folder);
  std::int64_t bytes = 0;
  for (const platform::FolderEntry& entry : platform::ListFolder(base, "*")) {
    if (entry.name == kOutputMarker) continue;  // ours, not the user's output
    if (entry.isFolder) {
      ++folderCount;
      if (!IsLink(base + entry.name)) bytes += CountOutput(base + entry.name);
    } else {
      ++fileCount;
      bytes += static_cast<std::int64_t>(entry.size);
    }
  }
  return bytes;
}

void CProject::SummarizeOutput(const std::string& folder) {
  fileCount = 0;
  folderCount = 0;
  totalBytes = CountOutput(folder);
  window->ShowOutputSummary();
  if (!ShowsFirstPage(projectType)) return;
  // The name the page writers wrote, so that a case-sensitive file system
  // finds it; a page that could not be written is not offered.
  const std::string firstPage = platform::WithTrailingSlash(folder) + FirstPageFileName(settings.shortName);
  if (platform::IsRegularFile(firstPage)) window->PointPreview(firstPage);
}

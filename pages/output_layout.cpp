// The output folder beside the pages: the template's resources and the own-page
// button set copied into the images folder, and the statistics of a finished run.
#include <filesystem>
#include <string>

#include "model/project.h"
#include "pages/draft_text.h"
#include "platform/file_system.h"

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A linked folder is counted but not walked: a link back up would never end.
bool IsLink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error);
}

// The style sheets whose colour and font placeholders take the project's settings.
bool IsStyleSheet(const std::string& name) { return name == "gvr.css" || name == "gvr2.css"; }

}  // namespace

void CProject::CopyTemplateResources(const std::string& folder) {
  const std::string imagesFolder = WithSlash(folder) + settings.storageFolder + "/";
  const std::string target = imagesFolder + "_gvr_" + std::to_string(projectType) + "/";
  const std::string source = draftsFolder + std::to_string(projectType) + "/gvr_image_folder/";
  bool targetMade = false;
  const auto makeTarget = [&] {
    if (targetMade) return true;
    platform::CreateFolder(imagesFolder);
    targetMade = platform::CreateFolder(target);
    if (!targetMade) report.Add("", target, "could not create the resource folder");
    return targetMade;
  };
  for (const platform::FolderEntry& entry : platform::ListFolder(source, "*")) {
    if (entry.isFolder) continue;
    if (!makeTarget()) return;
    const std::string copy = target + entry.name;
    if (!platform::CopyFileReplacing(source + entry.name, copy)) {
      report.Add(source + entry.name, copy, "could not copy the template resource");
      continue;
    }
    if (IsStyleSheet(entry.name)) ApplyStylePlaceholders(copy);
  }
  if (!albumsAllowed || !makeTarget()) return;
  if (!platform::CopyFileReplacing(draftsFolder + "folder.gif", target + "folder.gif")) {
    report.Add(draftsFolder + "folder.gif", target + "folder.gif", "could not copy the album picture");
  }
}

void CProject::CopyControlSet(const std::string& folder) {
  const std::string number = ZeroPadded(controlSet, 4);
  const std::string imagesFolder = WithSlash(folder) + settings.storageFolder + "/";
  const std::string target = imagesFolder + "_ctrl_" + number + "/";
  const std::string source = ctrlFolder + number + "/";
  platform::CreateFolder(imagesFolder);
  if (!platform::CreateFolder(target)) {
    report.Add("", target, "could not create the button folder");
    return;
  }
  if (!platform::IsFolder(source)) {
    report.Add(source, target, "the button set does not exist");
    return;
  }
  for (const platform::FolderEntry& entry : platform::ListFolder(source, "*.gif")) {
    if (entry.isFolder) continue;
    if (!platform::CopyFileReplacing(source + entry.name, target + entry.name)) {
      report.Add(source + entry.name, target + entry.name, "could not copy the button");
    }
  }
}

std::int64_t CProject::CountOutput(const std::string& folder) {
  const std::string base = WithSlash(folder);
  std::int64_t bytes = 0;
  for (const platform::FolderEntry& entry : platform::ListFolder(base, "*")) {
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
  if (projectType >= 3000 && projectType <= 4000) return;
  // The name the page writers wrote, so that a case-sensitive file system finds it.
  window->PointPreview(WithSlash(folder) + PageFileName(settings.shortName, 0));
}

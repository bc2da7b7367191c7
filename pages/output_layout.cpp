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
#include "platform/document_file.h"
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

constexpr std::uint64_t kLargestResource = std::uint64_t{256} << 20;

// Copies a resource through the run's writer, which leaves an unchanged copy
// alone; a style sheet gets the project's colours and fonts on the way.
// False, with errno set, when it could not be read or written.
bool CopyResource(CProject& project, const std::string& from, const std::string& to, bool styled) {
  platform::DocumentRead read = platform::ReadDocument(from, kLargestResource);
  if (read.problem != platform::DocumentRead::Problem::None) {
    errno = read.error != 0 ? read.error : EINVAL;
    return false;
  }
  if (styled) project.ApplyStylePlaceholders(read.bytes);
  return project.output.WriteFile(to, read.bytes);
}

}  // namespace

void CProject::CopyTemplateResources(const std::string& folder) {
  const std::string imagesFolder = platform::WithTrailingSlash(folder) + settings.storageFolder + "/";
  const std::string target = imagesFolder + "_gvr_" + std::to_string(projectType) + "/";
  const std::string source = draftsFolder + std::to_string(projectType) + "/gvr_image_folder/";
  bool targetMade = false;
  const auto makeTarget = [&] {
    if (targetMade) return true;
    if (!MayWriteOutput("", imagesFolder) || !MayWriteOutput("", target)) return false;
    output.MakeFolder(imagesFolder);
    targetMade = output.MakeFolder(target);
    if (!targetMade) report.Add("", target, "could not create the resource folder: " + Why());
    return targetMade;
  };
  for (const platform::FolderEntry& entry : platform::ListFolder(source, "*")) {
    if (entry.isFolder) continue;
    if (!makeTarget()) return;
    const std::string copy = target + entry.name;
    if (!MayWriteOutput(source + entry.name, copy)) continue;
    if (!CopyResource(*this, source + entry.name, copy, IsStyleSheet(entry.name))) {
      report.Add(source + entry.name, copy, "could not copy the template resource: " + Why());
    }
  }
  if (!albumsAllowed || !makeTarget() || !MayWriteOutput(draftsFolder + "folder.gif", target + "folder.gif")) return;
  if (!CopyResource(*this, draftsFolder + "folder.gif", target + "folder.gif", false)) {
    report.Add(draftsFolder + "folder.gif", target + "folder.gif", "could not copy the album picture: " + Why());
  }
}

void CProject::CopyControlSet(const std::string& folder) {
  const std::string number = ZeroPadded(controlSet, 4);
  const std::string imagesFolder = platform::WithTrailingSlash(folder) + settings.storageFolder + "/";
  const std::string target = imagesFolder + "_ctrl_" + number + "/";
  const std::string source = ctrlFolder + number + "/";
  if (!MayWriteOutput("", imagesFolder) || !MayWriteOutput("", target)) return;
  output.MakeFolder(imagesFolder);
  if (!output.MakeFolder(target)) {
    report.Add("", target, "could not create the button folder: " + Why());
    return;
  }
  if (!platform::IsFolder(source)) {
    report.Add(source, target, "the button set does not exist");
    return;
  }
  for (const platform::FolderEntry& entry : platform::ListFolder(source, "*.gif")) {
    if (entry.isFolder || !MayWriteOutput(source + entry.name, target + entry.name)) continue;
    if (!CopyResource(*this, source + entry.name, target + entry.name, false)) {
      report.Add(source + entry.name, target + entry.name, "could not copy the button: " + Why());
    }
  }
}

std::int64_t CProject::CountOutput(const std::string& folder) {
  const std::string base = platform::WithTrailingSlash(folder);
  std::int64_t bytes = 0;
  for (const platform::FolderEntry& entry : platform::ListFolder(base, "*")) {
    if (IsOutputBookkeeping(entry.name)) continue;  // ours, not the user's output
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

// The add-folder import: the walk through a folder and, by the switches, its
// subfolders (one album per subfolder if wanted), and the removal of the albums
// that stayed empty. Listings are sorted, so the order never depends on the disk.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/import_filters.h"
#include "model/output_marker.h"
#include "model/project.h"
#include "imaging/thumbnail.h"
#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

using FolderId = platform::FileIdentity;

// Why `folder` cannot be listed, or an empty text; `id` names the folder
// itself, wherever links led to it.
std::string OpenFolder(const std::string& folder, FolderId& id) {
  const platform::FileFacts facts = platform::FileFactsOf(folder);
  if (facts.error != 0) return std::generic_category().message(facts.error);
  if (facts.kind != platform::FileKind::Folder) return "not a folder";
  if (const int error = platform::FolderListingError(folder); error != 0) return std::generic_category().message(error);
  id = facts.identity;
  return {};
}

std::optional<FolderId> FolderIdOf(const std::string& path) {
  const platform::FileFacts facts = platform::FileFactsOf(path);
  if (facts.error != 0 || facts.kind != platform::FileKind::Folder) return std::nullopt;
  return facts.identity;
}

// The folder `path` and every folder that holds it, up to "/": as the path
// reads and as links resolve it. A link to any of them leads back into a walk
// that starts at `path` (a link to "/" would walk the whole disk).
std::vector<FolderId> EnclosingFolders(const std::string& path) {
  std::vector<FolderId> folders;
  std::error_code error;
  const fs::path spelled = fs::absolute(path, error).lexically_normal();
  const fs::path resolved = fs::canonical(path, error);
  for (const fs::path& start : {spelled, resolved}) {
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
      if (const std::optional<FolderId> id = FolderIdOf(folder.string())) folders.push_back(*id);
      if (folder == folder.root_path()) break;
    }
  }
  return folders;
}

// A subfolder's album is named like a file title: without its last extension
// (Reise.2005 gives Reise). A name that would be left empty (.thumbnails)
// keeps its dot, or the album would take its parent's path; one that would be
// left as "." or ".." (a folder named "...") stays whole, or the album's
// pictures would be written outside the images folder.
std::string AlbumNameOf(const std::string& folderName) {
  const std::size_t dot = folderName.rfind('.');
  if (dot == std::string::npos || dot == 0) return folderName;
  std::string title = folderName.substr(0, dot);
  if (title == "." || title == "..") return folderName;
  return title;
}

struct WalkRules {
  bool includeSubfolders = false;
  bool albumsFromSubfolders = false;
  std::vector<std::string> extensions;
};

// One walk over a folder tree. Without a log it only counts the files that a
// walk with the same rules would add, so that the import can say "i of n".
class FolderWalker {
 public:
  FolderWalker(CProject& project, WalkRules rules, CProject::CreatedAlbumLog* log)
      : project_(project),
        rules_(std::move(rules)),
        log_(log),
        outputFolder_(FolderIdOf(project.createPage.outputFolder)) {}

  void ShowProgress(int total) {
    showProgress_ = true;
    total_ = total;
  }
  int Files() const { return files_; }

  bool Walk(const std::string& folder, const std::string& albumPath) {
    if (project_.cancelRequested) return true;
    const std::string path = platform::WithTrailingSlash(folder);
    FolderId id;
    const std::string failure = folder.empty() ? "no folder given" : OpenFolder(path, id);
    if (!failure.empty()) {
      Report(folder, "folder not listed: " + failure);
      return false;
    }
    if (walking_.empty()) enclosing_ = EnclosingFolders(folder);
    walking_.push_back(id);
    for (const platform::FolderEntry& entry : platform::ListFolder(path, "*")) {
      if (project_.cancelRequested) break;
      if (entry.isFolder) {
        VisitFolder(path + entry.name, entry.name, albumPath);
      } else {
        VisitFile(path + entry.name, entry.name, albumPath);
      }
    }
    walking_.pop_back();
    return true;
  }

 private:
  bool Counting() const { return log_ == nullptr; }

  void Report(const std::string& source, const std::string& reason) {
    if (!Counting()) project_.importReport.Add(source, "", reason, ReportKind::Skipped);
  }

  bool LeadsBack(const FolderId& id) const {
    const auto holds = [&id](const std::vector<FolderId>& folders) {
      return std::find(folders.begin(), folders.end(), id) != folders.end();
    };
    return holds(walking_) || holds(enclosing_);
  }

  void VisitFolder(const std::string& path, const std::string& name, const std::string& albumPath) {
    if (!rules_.includeSubfolders) return;
    const std::optional<FolderId> id = FolderIdOf(path);
    if (id && LeadsBack(*id)) {
      // Nothing is lost by not entering it: every picture there is in the walk already.
      if (!Counting()) project_.importReport.AddNotice(path, "", "not entered: it leads back into a folder being walked");
      return;
    }
    // Our own output is never input: every run would import the last one again.
    if ((id && id == outputFolder_) || platform::IsRegularFile(path + "/" + std::string(kOutputMarker))) return;
    std::string target = albumPath;
    if (rules_.albumsFromSubfolders) {
      const std::string album = AlbumNameOf(name);
      target = CProject::ChildAlbumPath(albumPath, album);
      if (!Counting()) {
        log_->push_back({albumPath, album});
        project_.window->HandOver([&] { project_.AddAlbum(albumPath, album); });
      }
    }
    Walk(path, target);
  }

  void VisitFile(const std::string& path, const std::string& name, const std::string& albumPath) {
    if (!HasImportExtension(name, rules_.extensions)) return;
    ++files_;
    if (Counting()) return;
    if (showProgress_) {
      project_.window->ReportProgress({Progress::Task::Import, "", files_, std::max(total_, files_), path});
    }
    project_.AddImage(path, name, kThumbnailWidth, kThumbnailHeight, albumPath);
  }

  CProject& project_;
  const WalkRules rules_;
  CProject::CreatedAlbumLog* log_;
  std::vector<FolderId> walking_;  // the folders from the start down to the current one
  std::vector<FolderId> enclosing_;  // the start and every folder above it
  const std::optional<FolderId> outputFolder_;  // the next run's, when it exists
  int files_ = 0;
  int total_ = 0;
  bool showProgress_ = false;
};

}  // namespace

bool CProject::WalkFolder(const std::string& folder, const std::string& albumPath, bool includeSubfolders,
                          bool albumsFromSubfolders, const std::vector<std::string>& extensions,
                          CreatedAlbumLog& log) {
  FolderWalker walker(*this, {includeSubfolders, albumsFromSubfolders, extensions}, &log);
  return walker.Walk(folder, albumPath);
}

void CProject::RemoveEmptyCreatedAlbums(const CreatedAlbumLog& log) {
  for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
    if (IsAlbumEmpty(ChildAlbumPath(entry->parentPath, entry->name))) {
      RemoveAlbumEntry(entry->parentPath, entry->name);
    }
  }
}

void CProject::ImportFolder(const FolderImportValues& values, const std::string& albumPath) {
  importReport.Clear();
  RunJob(WorkOutcome::Work::Import, &importReport, [&] {
    // Without albums in the project type every image goes into the current album.
    const WalkRules rules{values.includeSubfolders, values.albumsFromSubfolders && albumsAllowed,
                          ImportFilterExtensions(values.typeFilter)};
    FolderWalker counter(*this, rules, nullptr);
    counter.Walk(values.folderPath, albumPath);

    CreatedAlbumLog log;
    FolderWalker walker(*this, rules, &log);
    walker.ShowProgress(counter.Files());
    walker.Walk(values.folderPath, albumPath);
    EndImportPool(*this);
    window->HandOver([&] { RemoveEmptyCreatedAlbums(log); });
    window->RefreshAlbumViews();
  });
}

// The local folder as a publishing target.
#include "platform/local_remote_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/document_file.h"
#include "platform/file_system.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The message takes errno at the throw, so each caller either sets errno just before or leaves the
// value of the call that failed. Only Open passes fatal as true.
[[noreturn]] void Fail(const std::string& what, const std::string& path, bool fatal = false) {
  throw RemoteError(what + " " + path + ": " + std::strerror(errno), fatal);
}

}  // namespace

// The root gets a trailing slash so that Full can join by plain concatenation: root "/srv/site"
// and path "a/b.html" give "/srv/site/a/b.html". An empty root stays empty.
LocalRemoteFolder::LocalRemoteFolder(std::string root) : root_(WithTrailingSlash(std::move(root))) {}

std::string LocalRemoteFolder::Full(const std::string& path) const { return root_ + path; }

void LocalRemoteFolder::Open() {
  if (!CreateFolderWithParents(root_)) Fail("cannot create the folder", root_, true);
  if (FolderListingError(root_) != 0) Fail("cannot open the folder", root_, true);
}

std::optional<std::string> LocalRemoteFolder::Read(const std::string& path) {
  // The read is capped at 1 GiB (1 << 30 bytes). A missing file yields nothing rather than an
  // error, and any other problem reported without an errno becomes EINVAL.
  DocumentRead read = ReadDocument(Full(path), std::uint64_t{1} << 30);
  if (read.problem == DocumentRead::Problem::Missing) return std::nullopt;
  if (read.problem != DocumentRead::Problem::None) {
    errno = read.error != 0 ? read.error : EINVAL;
    Fail("cannot read", path);
  }
  return std::move(read.bytes);
}

void LocalRemoteFolder::Put(const std::string& localPath, const std::string& path) {
  const fs::path target(Full(path));
  // The target's folders are created first, since a site path may sit in folders the target lacks.
  if (!CreateFolderWithParents(target.parent_path().string())) Fail("cannot create the folder of", path);
  if (!CopyFileReplacing(localPath, target.string())) Fail("cannot write", path);
}

void LocalRemoteFolder::Write(const std::string& path, const std::string& bytes) {
  const fs::path target(Full(path));
  if (!CreateFolderWithParents(target.parent_path().string())) Fail("cannot create the folder of", path);
  if (!WriteFileAtomically(target.string(), bytes)) Fail("cannot write", path);
}

// fs::remove reports no error for a path that is already gone, so removing an absent file
// succeeds.
void LocalRemoteFolder::Remove(const std::string& path) {
  std::error_code error;
  fs::remove(Full(path), error);
  if (error) {
    errno = error.value();
    Fail("cannot remove", path);
  }
  // Folders the site no longer uses go with their last file.
  for (fs::path folder = fs::path(Full(path)).parent_path(); folder.string().size() + 1 > root_.size();
       folder = folder.parent_path()) {
    if (WithTrailingSlash(folder.string()) == root_ || !fs::is_empty(folder, error) || error) break;
    fs::remove(folder, error);
  }
}

std::map<std::string, std::int64_t> LocalRemoteFolder::List() {
  std::map<std::string, std::int64_t> files;
  std::error_code error;
  // Any error ends the walk quietly with what was gathered so far. Keys are paths relative to the
  // root.
  for (fs::recursive_directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_regular_file(error)) {
      files[fs::relative(entry->path(), root_).string()] = static_cast<std::int64_t>(entry->file_size(error));
    }
  }
  return files;
}

}  // namespace platform

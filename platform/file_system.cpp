// Folders and files over std::filesystem and POSIX. Listings are sorted so that
// nothing the program produces depends on the order of a directory.
#include "platform/file_system.h"

#include "platform/ascii_text.h"
#include "platform/file_descriptor.h"
#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

bool CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // An EEXIST counts as success only when the existing path is a folder. Because IsFolder uses
  // stat, a symlink to a folder also counts; an existing file gives false.
  return errno == EEXIST && IsFolder(path);
}

bool CreateFolderWithParents(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) {
    errno = error.value();
    return false;
  }
  // The IsFolder check catches a path that is not a folder even when create_directories reported
  // no error, and reports it as ENOTDIR.
  if (IsFolder(path)) return true;
  errno = ENOTDIR;
  return false;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  TemporaryFile temporary(to);
  std::error_code error;
  // The copy goes to a temporary name beside `to`, and Commit then puts it in place, so `to` is
  // never left half copied.
  if (!fs::copy_file(from, temporary.path(), fs::copy_options::overwrite_existing, error)) {
    errno = error.value();
    return false;
  }
  return temporary.Commit();
}

// Matching ignores ASCII case; '?' takes any one character and '*' any run. Example: "a*c" against
// "abbc" matches 'a', records the star at 1, fails 'c' on 'b' twice while the star absorbs "bb",
// then matches 'c' and returns true.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative matcher with one backtrack point for the last '*'.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // This backtrack lets the last '*' absorb one more name character and retries from just
      // after it; only that last star is ever revisited.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return entries;
  // Incremented with an error code: a folder that fails to read halfway ends
  // the listing instead of throwing.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!WildcardMatch(pattern, name)) continue;
    std::error_code statError;
    // Folders and non-regular entries get size 0, and so does an entry whose last status query
    // failed.
    const bool isFolder = entry.is_directory(statError);
    std::uint64_t size = 0;
    if (!isFolder && entry.is_regular_file(statError)) size = entry.file_size(statError);
    entries.push_back({name, isFolder, statError ? 0 : size});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return LessIgnoringCase(a.name, b.name); });
  return entries;
}

FileFacts FileFactsOf(const std::string& path) {
  FileFacts facts;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    facts.error = errno;
    return facts;
  }
  // stat follows symlinks, so a link to a file is Regular. FIFOs, sockets and devices are Other.
  facts.kind = S_ISREG(info.st_mode) ? FileKind::Regular : S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  // Nanoseconds since the epoch: tv_sec 2 and tv_nsec 5 give 2000000005. The identity pairs device
  // and inode, so two paths to the same file share it.
  facts.modified = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
  facts.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return facts;
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  const FileFacts facts = FileFactsOf(path);
  if (facts.error != 0 || facts.kind != FileKind::Regular) return std::nullopt;
  return facts.size;
}

bool IsRegularFile(const std::string& path) {
  const FileFacts facts = FileFactsOf(path);
  return facts.error == 0 && facts.kind == FileKind::Regular;
}

bool IsFolder(const std::string& path) {
  const FileFacts facts = FileFactsOf(path);
  return facts.error == 0 && facts.kind == FileKind::Folder;
}

// access() checks against the real user and group IDs, not the effective ones.
bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The folder is opened and closed again only to learn the errno; 0 means it can be listed.
int FolderListingError(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return errno;
  ::closedir(listing);
  return 0;
}

std::string WithTrailingSlash(std::string folder) {
  // An empty string stays empty rather than becoming "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

namespace {

// How every temporary name of process `processId` for `target` begins.
std::string TemporaryNamePrefix(const fs::path& target, int processId) {
  // For example, target "/a/notes.txt" and process 42 give ".notes.txt.part-42-". The leading dot
  // hides the name.
  return "." + target.filename().string() + ".part-" + std::to_string(processId) + "-";
}

}  // namespace

std::string TemporaryNameFor(const std::string& path) {
  // The counter is shared by all threads and the process ID differs between processes, so a name
  // such as "/a/.notes.txt.part-42-0" is not handed out twice by one run.
  static std::atomic<unsigned> counter{0};
  const fs::path target(path);
  const std::string name = TemporaryNamePrefix(target, ::getpid()) + std::to_string(counter++);
  return (target.parent_path() / name).string();
}

void RemoveTemporaryFilesLeftBy(const std::string& path, int processId) {
  const fs::path target(path);
  const std::string prefix = TemporaryNamePrefix(target, processId);
  // A bare file name has an empty parent, which means the current folder.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    // Matching is by prefix only, so every name this process ID built for this target is removed,
    // whatever its counter. Failed unlinks are passed over.
    if (it->path().filename().string().starts_with(prefix)) ::unlink(it->path().c_str());
  }
}

// This reverses TemporaryNameFor: ".notes.txt.part-42-0" gives "notes.txt". rfind lets a target
// that itself contains ".part-" through, and part < 2 rejects an empty target.
std::optional<std::string> TemporaryNameTarget(std::string_view fileName) {
  constexpr std::string_view kPart = ".part-";
  const std::size_t part = fileName.rfind(kPart);
  if (!fileName.starts_with('.') || part == std::string_view::npos || part < 2) return std::nullopt;
  const std::string_view tail = fileName.substr(part + kPart.size());
  const std::size_t dash = tail.find('-');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) {
    return std::nullopt;
  }
  return std::string(fileName.substr(1, part - 1));
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  TemporaryFile temporary(path);
  const int fd = ::open(temporary.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) == 0;
  const bool closed = ::close(fd) == 0;
  // Commit is reached only when both the write and the close succeeded, so a failed write never
  // replaces `path`. Unlike WriteDocument, nothing is flushed to the disk.
  return written && closed && temporary.Commit();
}

}  // namespace platform

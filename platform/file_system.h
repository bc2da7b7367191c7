// The few file-system services the program needs, with the semantics it expects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
  std::string name;  // file name only, bytes as on disk
  bool isFolder = false;
  std::uint64_t size = 0;  // 0 for folders
};

// Creates one folder level; an existing folder counts as success.
bool CreateFolder(const std::string& path);
// Creates `path` with every missing folder above it; errno says why on failure.
bool CreateFolderWithParents(const std::string& path);

// Copies a file, replacing the target; the target is never left half written.
// On failure errno says why, as after WriteFileAtomically.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Entries of `folder` whose names match the wildcard `pattern` (* and ?),
// case-insensitively, sorted by name case-insensitively. "." and ".." are left out.
std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern);

bool WildcardMatch(std::string_view pattern, std::string_view name);

std::optional<std::uint64_t> FileSize(const std::string& path);

bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);
// A file this process may run.
bool IsExecutable(const std::string& path);

enum class FileKind { Regular, Folder, Other };

// The same file or folder, whichever path leads to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What the file system tells of a path, links followed.
struct FileFacts {
  int error = 0;  // why nothing could be told (errno: ENOENT ...); the rest is unset then
  FileKind kind = FileKind::Other;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  FileIdentity identity;
};
FileFacts FileFactsOf(const std::string& path);

// 0 when `folder` can be opened for listing, else the system's reason (errno).
int FolderListingError(const std::string& folder);

// `folder` ending in a slash, ready for a name to be appended. An empty text
// stays empty: it names no folder, and "/" would be the root.
std::string WithTrailingSlash(std::string folder);

// A name in the same folder as `path` under which a file can be written before
// it is renamed to `path`; unique per process and call. Writers use TemporaryFile
// (platform/temporary_file.h), which also removes it on failure or interruption.
std::string TemporaryNameFor(const std::string& path);

// Removes what process `processId` left under its temporary names for `path`
// (TemporaryNameFor): a writer killed before it could clean up.
void RemoveTemporaryFilesLeftBy(const std::string& path, int processId);

// The name of the file a temporary name (TemporaryNameFor) was made for;
// nothing for any other name.
std::optional<std::string> TemporaryNameTarget(std::string_view fileName);

// Writes `bytes` to a temporary name beside `path`, then renames it to `path`.
// On failure errno holds the system's reason of the step that failed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform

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

// A name in the same folder as `path` under which a file can be written before
// it is renamed to `path`; unique per process and call. Writers use TemporaryFile
// (platform/temporary_file.h), which also removes it on failure or interruption.
std::string TemporaryNameFor(const std::string& path);

// Writes `bytes` to a temporary name beside `path`, then renames it to `path`.
// On failure errno holds the system's reason of the step that failed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform

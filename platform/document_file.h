// Files the user keeps and names (project files): read whole after checking
// that the path is a regular file of sane size, and written so that a crash or
// a full disk leaves either the old file or the complete new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct DocumentRead {
  enum class Problem { None, Missing, Folder, NotRegularFile, TooLarge, Unreadable };
  Problem problem = Problem::None;
  int error = 0;      // errno for Missing and Unreadable
  std::string bytes;  // the whole file when problem is None
};

// Never blocks on a FIFO or a device: those are refused as NotRegularFile.
DocumentRead ReadDocument(const std::string& path, std::uint64_t maxBytes);

// Writes `bytes` to a temporary name beside `path`, flushes it to the disk and
// renames it over `path`. Returns 0 or the errno of the step that failed; the
// old file is then untouched.
int WriteDocument(const std::string& path, std::string_view bytes);

}  // namespace platform

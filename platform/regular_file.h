// A regular file opened for reading at any offset. Nothing else is ever
// opened: a FIFO would block its reader and a device may act on being opened.
// The open does not wait either, so that a file swapped for a FIFO meanwhile
// cannot hang the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_descriptor.h"

namespace platform {

class RegularFile {
 public:
  explicit RegularFile(const std::string& path);

  bool IsOpen() const { return static_cast<bool>(fd_); }
  // Why it is not open: the system's reason (errno), or 0 when the path names
  // something other than a regular file.
  int Error() const { return error_; }
  std::uint64_t Size() const { return size_; }
  // `length` bytes from `offset`; fewer where the file ends before.
  std::string Read(std::uint64_t offset, std::size_t length) const;

 private:
  FileDescriptor fd_;
  std::uint64_t size_ = 0;
  int error_ = 0;
};

}  // namespace platform

// An open file descriptor and whole reads and writes on one.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Owns a descriptor: closed when it goes, unless released.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release();
  // Closes now, so that a failing close can be seen: 0, or the errno it left.
  int Close();

 private:
  int fd_ = -1;
};

// Writes all of `bytes`, going on after a signal: 0, or the errno of the
// failed write. A socket is written without SIGPIPE, so that a peer that went
// costs an error, not the process.
int WriteAll(int fd, std::string_view bytes);

// Reads exactly `size` bytes; false at the end of the input or on an error.
bool ReadAll(int fd, char* data, std::size_t size);

}  // namespace platform

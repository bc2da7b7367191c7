// An open file descriptor, pipes, and reads and writes on descriptors: whole
// ones, ones that do not wait, and waiting for input on several at once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads until the end of the input or `limit` bytes, going on after a signal,
// appending to `bytes`: 0, or the errno of the failed read.
int ReadUpTo(int fd, std::size_t limit, std::string& bytes);

// Reads what has arrived on a descriptor that does not wait, up to `size`
// bytes, going on after a signal: the count read, 0 at the end of the input
// or on an error, nothing when no byte has arrived yet.
std::optional<std::size_t> ReadAvailable(int fd, char* data, std::size_t size);

// Waits at most `milliseconds` until one of `fds` has something to read, its
// end or an error; for each descriptor, whether it has. A negative descriptor
// is passed over.
std::vector<bool> WaitForInput(const std::vector<int>& fds, int milliseconds);

// Takes an exclusive lock (flock) on `fd` without waiting: 0, or the errno
// why not (EWOULDBLOCK: another open file holds it). The kernel drops the
// lock with the last descriptor of the open file, even after a crash.
int LockExclusively(int fd);

// A pipe whose ends are closed on exec; reading its read end does not wait,
// for a reader that polls.
struct Pipe {
  FileDescriptor readEnd;
  FileDescriptor writeEnd;
};
// False, with errno saying why, when the system gives no pipe.
bool OpenPipe(Pipe& pipe);

}  // namespace platform

// File descriptors (see file_descriptor.h).
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

// Self-assignment is skipped because Close() would otherwise shut the very descriptor this object
// is about to take over.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int FileDescriptor::Release() { return std::exchange(fd_, -1); }

int FileDescriptor::Close() {
  if (fd_ < 0) return 0;
  // fd_ becomes -1 before ::close runs, so even a failing close leaves nothing for the destructor
  // to close a second time.
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

int WriteAll(int fd, std::string_view bytes) {
  // Each call tries send() first so that a socket gets MSG_NOSIGNAL; the first ENOTSOCK switches
  // to write() for the rest of the call, so a file or pipe costs one failed send.
  bool socket = true;
  while (!bytes.empty()) {
    const ssize_t written =
        socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) : ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == ENOTSOCK) {
      socket = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // A write that takes nothing would loop forever, so it is reported as EIO.
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool ReadAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    // A return of 0 is the end of the input before `size` bytes came, so a short input gives
    // false; the bytes already read stay in `data`.
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

int ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t read = 0; read < limit;) {
    const std::size_t start = bytes.size();
    // Each pass grows `bytes` by at most 64 KiB or what is left under the limit, then trims back
    // to what read returned. For example, a limit of 100000 asks for 65536 bytes, then 34464.
    bytes.resize(start + std::min(kChunk, limit - read));
    const ssize_t got = ::read(fd, bytes.data() + start, bytes.size() - start);
    const std::size_t taken = got > 0 ? static_cast<std::size_t>(got) : 0;
    bytes.resize(start + taken);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    read += taken;
  }
  return 0;
}

std::optional<std::size_t> ReadAvailable(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
    // Errors other than EAGAIN or EWOULDBLOCK give 0, the same as the end of the input.
    return got < 0 ? 0 : static_cast<std::size_t>(got);
  }
}

std::vector<bool> WaitForInput(const std::vector<int>& fds, int milliseconds) {
  std::vector<pollfd> waiting;
  for (const int fd : fds) waiting.push_back({fd, POLLIN, 0});
  ::poll(waiting.data(), waiting.size(), milliseconds);
  std::vector<bool> ready;
  for (const pollfd& entry : waiting) ready.push_back(entry.revents != 0);
  return ready;
}

int LockExclusively(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }

bool OpenPipe(Pipe& pipe) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.readEnd = FileDescriptor(ends[0]);
  pipe.writeEnd = FileDescriptor(ends[1]);
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  return true;
}

}  // namespace platform

// Random reads from a regular file (see regular_file.h).
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

RegularFile::RegularFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error_ = errno;
    return;
  }
  if (!S_ISREG(info.st_mode)) return;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    error_ = errno;
    return;
  }
  // Asked again of what was opened: the path may name another file by now.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  fd_ = std::move(fd);
  size_ = static_cast<std::uint64_t>(info.st_size);
}

std::string RegularFile::Read(std::uint64_t offset, std::size_t length) const {
  if (!fd_ || offset >= size_) return {};
  if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd_.get(), bytes.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace platform

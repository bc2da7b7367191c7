// Random reads from a picture file (see file_bytes.h).
#include "imaging/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

FileBytes::FileBytes(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  struct stat info {};
  if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    size_ = static_cast<std::uint64_t>(info.st_size);
    return;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileBytes::~FileBytes() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FileBytes::Read(std::uint64_t offset, std::size_t length) const {
  if (fd_ < 0 || offset >= size_) return {};
  if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::uint64_t UnsignedField(const std::string& bytes, std::size_t at, std::size_t length, bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : length - 1 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

std::uint32_t Little16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(UnsignedField(bytes, at, 2, false));
}
std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(UnsignedField(bytes, at, 4, false));
}
std::uint32_t Big16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(UnsignedField(bytes, at, 2, true));
}
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(UnsignedField(bytes, at, 4, true));
}

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  if (a != 0 && b > kMost / a) return kMost;
  return a * b;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  return b > kMost - a ? kMost : a + b;
}

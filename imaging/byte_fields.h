// Random reads from a picture file for the header checks made before decoding,
// and the byte orders its fields come in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FileBytes {
 public:
  explicit FileBytes(const std::string& path);
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const { return size_; }
  // `length` bytes from `offset`; fewer where the file ends before.
  std::string Read(std::uint64_t offset, std::size_t length) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Unsigned fields of `bytes` at `at`, `length` bytes long (at most 8); the
// caller has checked that they fit.
std::uint64_t UnsignedField(const std::string& bytes, std::size_t at, std::size_t length, bool bigEndian);
std::uint32_t Little16(const std::string& bytes, std::size_t at);
std::uint32_t Little32(const std::string& bytes, std::size_t at);
std::uint32_t Big16(const std::string& bytes, std::size_t at);
std::uint32_t Big32(const std::string& bytes, std::size_t at);

// a * b and a + b, held at the largest value instead of wrapping: a header may
// declare any numbers.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b);
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b);

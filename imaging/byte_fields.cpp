// Header fields of picture files (see byte_fields.h).
#include "imaging/byte_fields.h"

#include <limits>

// Builds the value most significant byte first. For bytes 0x12 0x34, bigEndian gives 0x1234 and
// little-endian gives 0x3412. More than 8 bytes would shift the first ones out.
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

// The `a != 0` test guards the division. `b > kMost / a` holds exactly when a * b would pass the
// largest value. For example, 2^32 times 2^32 gives kMost.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  if (a != 0 && b > kMost / a) return kMost;
  return a * b;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  // `kMost - a` cannot wrap, and b exceeds it exactly when a + b would.
  return b > kMost - a ? kMost : a + b;
}

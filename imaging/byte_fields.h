// The fields of a picture file's header, read for the checks made before
// decoding (from platform::RegularFile), in the byte orders they come in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

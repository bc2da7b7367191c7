// Telling valid UTF-8 from other bytes: file names and texts from pictures may
// hold either, and both must pass through unchanged.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Length of the valid UTF-8 sequence that starts at `at` (1 to 4), or 0 when
// the bytes there start none (stray, overlong, surrogate, cut off, above U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace platform

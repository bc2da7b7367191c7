// The largest picture this program decodes, shared by every reader.
#pragma once

#include <cstdint>
#include <string>

// Larger pictures are refused before decoding: about 16384 x 16384, so that a
// 200-megapixel panorama still loads but a header claiming 60000 x 60000 cannot
// make the decoder ask for tens of gigabytes.
inline constexpr std::int64_t kMaxSourcePixels = std::int64_t{1} << 28;

namespace imaging {

// Why a picture of width x height is not decoded, or an empty text.
inline std::string SizeRefusal(std::int64_t width, std::int64_t height) {
  const std::int64_t pixels = width * height;
  if (pixels <= 0) return "declares no pixels";
  if (pixels <= kMaxSourcePixels) return {};
  return "declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
         std::to_string(kMaxSourcePixels) + " this program decodes";
}

}  // namespace imaging

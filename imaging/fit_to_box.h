// FitToBox: the one rule that fits a picture into a size's bounding box, used
// for the pictures themselves and for the sizes the create page predicts.
#pragma once

#include <cstdint>

namespace imaging {

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Size&) const = default;
};

inline constexpr std::int32_t kOriginalSize = 9999;
// A box of 9999 x 9999 stands for the source file copied unchanged; a box with
// only one side at 9999 is an ordinary box that the picture is fitted into.
constexpr bool IsOriginalBox(std::int32_t width, std::int32_t height) {
  return width == kOriginalSize && height == kOriginalSize;
}

// The size of a w x h picture fitted into the box, proportions kept; 0 x 0
// when the box or the picture is empty.
Size FitToBox(std::int32_t w, std::int32_t h, std::int32_t boxWidth, std::int32_t boxHeight);

}  // namespace imaging

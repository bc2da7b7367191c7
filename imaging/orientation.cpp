// EXIF orientation to item marks (see orientation.h).
#include "imaging/orientation.h"

#include <array>

int ExifOrientation(FIBITMAP* picture) {
  FITAG* tag = nullptr;
  if (!picture || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, picture, "Orientation", &tag) || !tag) return 0;
  if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1 ||
      FreeImage_GetTagLength(tag) < sizeof(WORD)) {
    return 0;
  }
  const auto* value = static_cast<const WORD*>(FreeImage_GetTagValue(tag));
  if (!value || *value < 1 || *value > 8) return 0;
  return *value;
}

ItemMarks MarksForOrientation(int orientation) {
  // Index: the tag value. The pipeline flips first, then turns.
  static constexpr std::array<ItemMarks, 9> kMarks = {{
      {0, false, false},    // no tag
      {0, false, false},    // 1: as stored
      {0, true, false},     // 2: mirrored left to right
      {180, false, false},  // 3: upside down
      {0, false, true},     // 4: mirrored top to bottom
      {90, true, false},    // 5: mirrored along the main diagonal
      {270, false, false},  // 6: stored a quarter turn anticlockwise
      {270, true, false},   // 7: mirrored along the other diagonal
      {90, false, false},   // 8: stored a quarter turn clockwise
  }};
  if (orientation < 1 || orientation > 8) return {};
  return kMarks[static_cast<std::size_t>(orientation)];
}

// The EXIF orientation of a photograph and the marks that turn it upright. A
// camera stores the pixels as the sensor saw them and says in the tag how to
// show them; the import turns this into the item's rotation and flip marks, so
// that every output is upright and carries no tag of its own.
#pragma once

#include <FreeImage.h>

#include <cstdint>

struct ItemMarks {
  std::int32_t rotation = 0;  // counter-clockwise degrees, applied after the flips
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool operator==(const ItemMarks&) const = default;
};

// The picture's EXIF orientation, 1 to 8; 0 when it has none or a value
// outside that range.
int ExifOrientation(FIBITMAP* picture);

// The marks that show a picture of `orientation` upright; none for 1 and for
// anything outside 1 to 8.
ItemMarks MarksForOrientation(int orientation);

// The list thumbnail of an image: the picture fitted into an 80 x 48 box
// (single-precision factors, truncated sizes), centred on a zeroed 32-bit picture.
#pragma once

#include <FreeImage.h>

#include "imaging/bitmap.h"
#include "imaging/orientation.h"

inline constexpr int kThumbnailWidth = 80;
inline constexpr int kThumbnailHeight = 48;

struct ThumbnailPlacement {
  int x = 0;
  int y = 0;  // from the top
  int width = 0;
  int height = 0;
  bool operator==(const ThumbnailPlacement&) const = default;
};

// Where a width x height picture goes inside the box, and at what size.
ThumbnailPlacement FitThumbnail(int width, int height, int boxWidth, int boxHeight);

// The thumbnail of `picture`, placed as a sourceWidth x sourceHeight picture
// would be. The two differ when the picture was decoded at a reduced size.
Bitmap MakeThumbnail(FIBITMAP* picture, int sourceWidth, int sourceHeight, int boxWidth, int boxHeight);

// The thumbnail of a sourceWidth x sourceHeight `picture` turned by the item's
// marks (flips first, then the counter-clockwise rotation). Flips `picture` in place.
Bitmap MakeMarkedThumbnail(FIBITMAP* picture, int sourceWidth, int sourceHeight, int boxWidth,
                           int boxHeight, const ItemMarks& marks);

// How large a JPEG must still be decoded for a thumbnail of this box: twice
// the box, so that the box filter has at least two pixels per thumbnail pixel.
constexpr int ThumbnailDecodeSize(int boxWidth, int boxHeight) {
  return 2 * (boxWidth > boxHeight ? boxWidth : boxHeight);
}

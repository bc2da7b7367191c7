// Thumbnails: the fitting into the list's box, and the rebuild after an image's
// rotation or flip marks changed.
#include "imaging/thumbnail.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "imaging/source_image.h"

ThumbnailPlacement FitThumbnail(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
  float factor = static_cast<float>(width) / static_cast<float>(boxWidth);
  // A sliver far taller than wide scales past what an int holds; all that
  // matters then is that it is taller than the box.
  const float scaled = static_cast<float>(height) / factor;
  const int scaledHeight = scaled < static_cast<float>(boxHeight + 1) ? static_cast<int>(scaled) : boxHeight + 1;
  if (scaledHeight > boxHeight) {
    factor = static_cast<float>(height) / static_cast<float>(boxHeight);
    // A sliver a thousand times taller than wide still keeps one column.
    const int scaledWidth = std::max(1, static_cast<int>(static_cast<float>(width) / factor));
    return {(boxWidth - scaledWidth) / 2, 0, scaledWidth, boxHeight};
  }
  const int shownHeight = std::max(1, scaledHeight);
  return {0, (boxHeight - shownHeight) / 2, boxWidth, shownHeight};
}

Bitmap MakeThumbnail(FIBITMAP* picture, int sourceWidth, int sourceHeight, int boxWidth, int boxHeight) {
  const ThumbnailPlacement place = FitThumbnail(sourceWidth, sourceHeight, boxWidth, boxHeight);
  if (!picture || place.width == 0) return nullptr;
  Bitmap scaled(FreeImage_Rescale(picture, place.width, place.height, FILTER_BOX));
  if (!scaled) return nullptr;
  // Paste needs equal depths.
  Bitmap scaled32(FreeImage_ConvertTo32Bits(scaled.get()));
  Bitmap thumbnail(FreeImage_Allocate(boxWidth, boxHeight, 32));
  if (!scaled32 || !thumbnail) return nullptr;
  for (int y = 0; y < boxHeight; ++y) {
    std::memset(FreeImage_GetScanLine(thumbnail.get(), y), 0, FreeImage_GetLine(thumbnail.get()));
  }
  if (!FreeImage_Paste(thumbnail.get(), scaled32.get(), place.x, place.y, 256)) return nullptr;
  return thumbnail;
}

Bitmap MakeMarkedThumbnail(FIBITMAP* picture, int sourceWidth, int sourceHeight, int boxWidth,
                           int boxHeight, const ItemMarks& marks) {
  if (!picture) return nullptr;
  if (marks.flipHorizontal) FreeImage_FlipHorizontal(picture);
  if (marks.flipVertical) FreeImage_FlipVertical(picture);
  const int angle = ((marks.rotation % 360) + 360) % 360;
  Bitmap rotated;
  if (angle != 0) {
    rotated.reset(FreeImage_Rotate(picture, angle, nullptr));
    if (!rotated) return nullptr;
    picture = rotated.get();
  }
  if (angle == 90 || angle == 270) std::swap(sourceWidth, sourceHeight);
  return MakeThumbnail(picture, sourceWidth, sourceHeight, boxWidth, boxHeight);
}

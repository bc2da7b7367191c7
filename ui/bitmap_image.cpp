// FreeImage pictures copied into QImages row by row, turned upright.
#include "ui/bitmap_image.h"

QImage ToQImage(FIBITMAP* picture) {
  if (!picture) return {};
  const unsigned bpp = FreeImage_GetBPP(picture);
  // Only standard bitmaps of 24 or 32 bits per pixel are copied; every other type or depth gives a
  // null image.
  if (FreeImage_GetImageType(picture) != FIT_BITMAP || (bpp != 24 && bpp != 32)) return {};
  const int width = static_cast<int>(FreeImage_GetWidth(picture));
  const int height = static_cast<int>(FreeImage_GetHeight(picture));
  QImage image(width, height, bpp == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    // FreeImage stores the bottom row first, so target row y reads source row height - 1 - y.
    const BYTE* source = FreeImage_GetScanLine(picture, height - 1 - y);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Each pixel takes 3 bytes at 24 bits and 4 at 32; the FI_RGBA offsets pick each channel
    // within those bytes.
    const unsigned step = bpp / 8;
    for (int x = 0; x < width; ++x, source += step) {
      // 24-bit pictures have no alpha and become fully opaque pixels in an RGB32 image.
      const int alpha = bpp == 32 ? source[FI_RGBA_ALPHA] : 255;
      target[x] = qRgba(source[FI_RGBA_RED], source[FI_RGBA_GREEN], source[FI_RGBA_BLUE], alpha);
    }
  }
  return image;
}

// The watermark of a run: loaded once, converted to the bit depth it will be
// pasted at, scaled for each size's box, and stamped into each picture.
#include <cstdint>

#include "engine/picture_file.h"
#include "engine/picture_tools.h"
#include "model/project.h"
#include "model/source_image.h"

namespace {

// FreeImage_Paste refuses pictures of different bit depths. A watermark with
// transparency is pasted into a 32-bit layer, any other into the 24-bit
// picture, so it is brought to that depth once here.
Bitmap ToStampDepth(FIBITMAP* watermark) {
  if (FreeImage_IsTransparent(watermark)) return Bitmap(FreeImage_ConvertTo32Bits(watermark));
  return engine::ConvertTo24Bits(watermark);
}

// The size of the watermark fitted into a box, without FitToBox's one-pixel
// correction, then scaled by `percent`.
CProject::Size StampSize(std::int32_t w, std::int32_t h, CProject::Size box, std::int32_t percent) {
  const float widthRatio = static_cast<float>(w) / static_cast<float>(box.width);
  std::int64_t fittedWidth = box.width;
  std::int64_t fittedHeight = static_cast<std::int64_t>(static_cast<long double>(h) / widthRatio);
  if (fittedHeight > box.height) {
    const float heightRatio = static_cast<float>(h) / static_cast<float>(box.height);
    fittedWidth = static_cast<std::int64_t>(static_cast<long double>(w) / heightRatio);
    fittedHeight = box.height;
  }
  return {static_cast<std::int32_t>(fittedWidth * percent / 100),
          static_cast<std::int32_t>(fittedHeight * percent / 100)};
}

bool IsOriginalSize(CProject::Size box) { return IsOriginalBox(box.width, box.height); }

// Top-left corner of the watermark in a picture, by `watermarkPosition`.
struct Corner {
  int x = 0;
  int y = 0;
};

Corner StampCorner(std::int32_t position, int pictureWidth, int pictureHeight, int stampWidth,
                   int stampHeight, int offsetX, int offsetY) {
  const int centreX = (pictureWidth - stampWidth) / 2;
  const int centreY = (pictureHeight - stampHeight) / 2;
  const int right = pictureWidth - offsetX - stampWidth;
  const int bottom = pictureHeight - offsetY - stampHeight;
  switch (position) {
    case 0: return {centreX, centreY};                  // "Zentriert"
    case 1: return {offsetX, offsetY};                  // "Oben-Links"
    case 2: return {centreX, offsetY};                  // "Oben-Mitte"
    case 3: return {right, offsetY};                    // "Oben-Rechts"
    case 4: return {0, centreY};                        // "Links"
    case 5: return {pictureWidth - stampWidth, centreY};  // "Rechts"
    case 6: return {offsetX, bottom};                   // "Unten-Links"
    case 7: return {centreX, bottom};                   // "Unten-Mitte"
    case 8: return {right, bottom};                     // "Unten-Rechts"
    default: return {};
  }
}

}  // namespace

bool CProject::PrepareWatermark() {
  ReleaseWatermark();
  watermarkBoxA = watermarkBoxB = watermarkBoxC = {};
  if (settings.watermarkFile.empty()) return false;

  const std::string& path = settings.watermarkFile;
  const FREE_IMAGE_FORMAT format = SourceFormatOf(path);
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
    report.Add(path, "", "watermark not used: the file type is not recognised");
    return false;
  }
  const engine::LoadedPicture loaded = engine::LoadPicture(path, format, 0);
  if (!loaded.picture) {
    report.Add(path, "", "watermark not used: " + loaded.failure);
    return false;
  }
  const Bitmap stamp = ToStampDepth(loaded.picture.get());
  if (!stamp) {
    report.Add(path, "", "watermark not used: its pixels cannot be converted");
    return false;
  }

  const std::int32_t w = static_cast<std::int32_t>(FreeImage_GetWidth(stamp.get()));
  const std::int32_t h = static_cast<std::int32_t>(FreeImage_GetHeight(stamp.get()));
  const auto prepare = [&](std::int32_t width, std::int32_t height, Size& box, Bitmap& scaled) {
    if (width == 0 || IsOriginalSize({width, height})) return;
    box = {width, height};
    if (width < 0 || height <= 0) return;
    const Size size = StampSize(w, h, box, settings.watermarkSize);
    if (size.width > 0 && size.height > 0) {
      scaled.reset(FreeImage_Rescale(stamp.get(), size.width, size.height, FILTER_BILINEAR));
    }
    if (!scaled) {
      report.Add(path, "", "watermark not used for the " + std::to_string(width) + " x " +
                               std::to_string(height) + " pictures: it cannot be scaled to " +
                               std::to_string(size.width) + " x " + std::to_string(size.height));
    }
  };
  prepare(settings.widthA, settings.heightA, watermarkBoxA, watermarkA);
  prepare(settings.widthB, settings.heightB, watermarkBoxB, watermarkB);
  prepare(settings.widthC, settings.heightC, watermarkBoxC, watermarkC);
  return true;
}

void CProject::ReleaseWatermark() {
  watermarkA.reset();
  watermarkB.reset();
  watermarkC.reset();
}

bool CProject::StampWatermark(Bitmap& picture, std::int32_t boxWidth,
                              std::int32_t boxHeight) const {
  const Size box{boxWidth, boxHeight};
  FIBITMAP* stamp = nullptr;
  if (watermarkBoxA == box) stamp = watermarkA.get();
  if (watermarkBoxB == box) stamp = watermarkB.get();
  if (watermarkBoxC == box) stamp = watermarkC.get();
  if (!stamp) return true;  // nothing prepared for this size: already reported once

  const int width = static_cast<int>(FreeImage_GetWidth(picture.get()));
  const int height = static_cast<int>(FreeImage_GetHeight(picture.get()));
  const Corner at = StampCorner(settings.watermarkPosition, width, height,
                                static_cast<int>(FreeImage_GetWidth(stamp)),
                                static_cast<int>(FreeImage_GetHeight(stamp)),
                                settings.watermarkOffsetX, settings.watermarkOffsetY);
  const int alpha = settings.watermarkTransparency;

  if (!FreeImage_IsTransparent(stamp)) return FreeImage_Paste(picture.get(), stamp, at.x, at.y, alpha);

  // A transparent watermark goes into an empty 32-bit layer that is then laid
  // over the picture, so that its transparent pixels leave the picture alone.
  const Bitmap layer(FreeImage_Allocate(width, height, 32));
  if (!layer || !FreeImage_Paste(layer.get(), stamp, at.x, at.y, alpha)) return false;
  Bitmap composite(FreeImage_Composite(layer.get(), TRUE, nullptr, picture.get()));
  if (!composite) return false;
  picture = std::move(composite);
  return true;
}

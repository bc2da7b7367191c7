// The watermark of a run (see watermark.h).
#include "imaging/watermark.h"

#include "imaging/picture_file.h"
#include "imaging/picture_tools.h"
#include "imaging/source_formats.h"
#include "imaging/source_image.h"

namespace imaging {
namespace {

// FreeImage_Paste refuses pictures of different bit depths. A watermark with
// transparency is pasted into a 32-bit layer, any other into the 24-bit
// picture, so it is brought to that depth once here.
Bitmap ToStampDepth(FIBITMAP* watermark) {
  // A transparent watermark keeps its alpha channel at 32 bits because StampWatermark lays it over
  // the picture through a layer. Any other watermark is brought to 24 bits so it can be pasted
  // straight into the picture.
  if (FreeImage_IsTransparent(watermark)) return Bitmap(FreeImage_ConvertTo32Bits(watermark));
  return ConvertTo24Bits(watermark);
}

// The size of the watermark fitted into a box, without FitToBox's one-pixel
// correction, then scaled by `percent`.
Size StampSize(std::int32_t w, std::int32_t h, Size box, std::int32_t percent) {
  // Example: a 400 x 100 watermark in a 200 x 200 box gives widthRatio 2 and a fitted height of
  // 50, which fits. At percent 50 the stamp is 100 x 25. A 100 x 400 watermark gives a height of
  // 800, which is more than 200, so heightRatio 2 makes it 50 x 200.
  const float widthRatio = static_cast<float>(w) / static_cast<float>(box.width);
  std::int64_t fittedWidth = box.width;
  // The 64-bit result holds the large height that a very narrow watermark produces, so it can be
  // compared with the box height without overflowing an int.
  std::int64_t fittedHeight = static_cast<std::int64_t>(static_cast<long double>(h) / widthRatio);
  if (fittedHeight > box.height) {
    const float heightRatio = static_cast<float>(h) / static_cast<float>(box.height);
    fittedWidth = static_cast<std::int64_t>(static_cast<long double>(w) / heightRatio);
    fittedHeight = box.height;
  }
  // The multiplication comes before the division, so the sizes are truncated only once. Percent
  // 100 leaves the fitted size as it is.
  return {static_cast<std::int32_t>(fittedWidth * percent / 100),
          static_cast<std::int32_t>(fittedHeight * percent / 100)};
}

bool IsOriginalSize(Size box) { return IsOriginalBox(box.width, box.height); }

// Top-left corner of the watermark in a picture, by `watermarkPosition`.
struct Corner {
  int x = 0;
  int y = 0;
};

// The offsets move the stamp in from the edges named by the position, while a centred axis ignores
// them. Example: a 1000 x 800 picture, a 100 x 50 stamp and offsets 10, 20 put case 8 at (890,
// 730).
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
    // A position outside 0 to 8 puts the watermark at the top-left corner, with no offsets.
    default: return {};
  }
}

}  // namespace

PreparedWatermarks PrepareWatermarks(const ConvertSettings& settings, std::vector<ReportEntry>& problems) {
  PreparedWatermarks prepared;
  // Without a file, loaded stays false and every box stays 0 x 0, so StampWatermark finds no stamp
  // for any size.
  if (settings.watermarkFile.empty()) return prepared;

  const std::string& path = settings.watermarkFile;
  const FREE_IMAGE_FORMAT format = SourceFormatOf(path);
  if (!ReadsPictureType(format)) {
    problems.push_back({path, "", "watermark not used: the file type is not recognised"});
    return prepared;
  }
  const LoadedPicture loaded = LoadPicture(path, format, 0);
  if (!loaded.picture) {
    problems.push_back({path, "", "watermark not used: " + loaded.failure});
    return prepared;
  }
  // The depth conversion happens once here, not once per size, so all three scalings start from
  // the same picture.
  const Bitmap stamp = ToStampDepth(loaded.picture.get());
  if (!stamp) {
    problems.push_back({path, "", "watermark not used: its pixels cannot be converted"});
    return prepared;
  }
  // This flag is set even if a later scaling fails. It records only that the file was read and
  // converted.
  prepared.loaded = true;

  const std::int32_t w = static_cast<std::int32_t>(FreeImage_GetWidth(stamp.get()));
  const std::int32_t h = static_cast<std::int32_t>(FreeImage_GetHeight(stamp.get()));
  const auto prepare = [&](std::int32_t width, std::int32_t height, Size& box, Bitmap& scaled) {
    // A zero width or an original-size box leaves this size's box at 0 x 0 with no stamp and no
    // report.
    if (width == 0 || IsOriginalSize({width, height})) return;
    box = {width, height};
    // For a negative width or a non-positive height, the box is recorded but nothing is scaled or
    // reported. StampWatermark then matches the box and finds no stamp.
    if (width < 0 || height <= 0) return;
    const Size size = StampSize(w, h, box, settings.watermarkSize);
    // A size that truncates to zero in either direction is not rescaled. It is reported below in
    // the same way as a failed rescale.
    if (size.width > 0 && size.height > 0) {
      scaled.reset(FreeImage_Rescale(stamp.get(), size.width, size.height, FILTER_BILINEAR));
    }
    if (!scaled) {
      problems.push_back({path, "", "watermark not used for the " + std::to_string(width) + " x " +
                               std::to_string(height) + " pictures: it cannot be scaled to " +
                               std::to_string(size.width) + " x " + std::to_string(size.height)});
    }
  };
  prepare(settings.widthA, settings.heightA, prepared.watermarkBoxA, prepared.watermarkA);
  prepare(settings.widthB, settings.heightB, prepared.watermarkBoxB, prepared.watermarkB);
  prepare(settings.widthC, settings.heightC, prepared.watermarkBoxC, prepared.watermarkC);
  return prepared;
}

bool StampWatermark(Bitmap& picture, std::int32_t boxWidth, std::int32_t boxHeight,
                    const PreparedWatermarks& watermarks, const ConvertSettings& settings) {
  const Size box{boxWidth, boxHeight};
  FIBITMAP* stamp = nullptr;
  // Each later match overrides an earlier one, so when two sizes share a box, C wins over B and B
  // wins over A.
  if (watermarks.watermarkBoxA == box) stamp = watermarks.watermarkA.get();
  if (watermarks.watermarkBoxB == box) stamp = watermarks.watermarkB.get();
  if (watermarks.watermarkBoxC == box) stamp = watermarks.watermarkC.get();
  if (!stamp) return true;  // nothing prepared for this size: already reported once

  const int width = static_cast<int>(FreeImage_GetWidth(picture.get()));
  const int height = static_cast<int>(FreeImage_GetHeight(picture.get()));
  const Corner at = StampCorner(settings.watermarkPosition, width, height,
                                static_cast<int>(FreeImage_GetWidth(stamp)),
                                static_cast<int>(FreeImage_GetHeight(stamp)),
                                settings.watermarkOffsetX, settings.watermarkOffsetY);
  // FreeImage_Paste blends the source with this factor when it is between 0 and 255, and copies
  // the source unchanged when it is above 255.
  const int alpha = settings.watermarkTransparency;

  if (!FreeImage_IsTransparent(stamp)) return FreeImage_Paste(picture.get(), stamp, at.x, at.y, alpha);

  // A transparent watermark goes into an empty 32-bit layer that is then laid
  // over the picture, so that its transparent pixels leave the picture alone.
  const Bitmap layer(FreeImage_Allocate(width, height, 32));
  // If FreeImage refuses the paste, for example when the stamp at this corner would reach past the
  // layer, the result is false and the picture is left unchanged.
  if (!layer || !FreeImage_Paste(layer.get(), stamp, at.x, at.y, alpha)) return false;
  // With useFileBkg TRUE and a background image, the layer's alpha decides how much of the picture
  // shows through. The result is a new bitmap.
  Bitmap composite(FreeImage_Composite(layer.get(), TRUE, nullptr, picture.get()));
  if (!composite) return false;
  // Moving the composite in releases the old picture. Every earlier failure path leaves the
  // caller's picture untouched.
  picture = std::move(composite);
  return true;
}

}  // namespace imaging

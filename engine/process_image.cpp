// ProcessImage: one source picture to one output picture of one size. Marks,
// fitting, resampling, watermark and saving in the order the run relies on;
// every step that fails is reported and the run goes on. The result says
// whether the output file was written.
#include <algorithm>
#include <optional>

#include "engine/picture_file.h"
#include "engine/picture_output.h"
#include "engine/picture_tools.h"
#include "model/project.h"
#include "model/source_image.h"
#include "platform/file_system.h"

namespace {

bool IsOriginalSize(std::int32_t boxWidth, std::int32_t boxHeight) {
  return boxWidth == 9999 && boxHeight == 9999;
}

bool IsQuarterTurn(std::int32_t rotation) { return rotation % 90 == 0; }
bool SwapsSides(std::int32_t rotation) { return (rotation / 90) % 2 != 0; }

// libjpeg can decode at 1/2, 1/4 or 1/8 of the size for a fraction of the
// work. FreeImage picks the smallest scale whose longer side is at least the
// requested size; asking for twice the output keeps the resampling filter
// working on real detail. The result is fitted from the header's full size, so
// the output size does not depend on the scale.
int JpegScaleFlags(const DeclaredSize& source, const CProject::Size& output) {
  const std::int64_t requested = 2 * std::int64_t{std::max(output.width, output.height)};
  const std::int64_t longer = std::max(source.width, source.height);
  if (requested <= 0 || requested * 2 > longer) return 0;
  return static_cast<int>(requested << 16);
}

bool Is24BitBitmap(FIBITMAP* picture) {
  return FreeImage_GetImageType(picture) == FIT_BITMAP && FreeImage_GetBPP(picture) == 24;
}

bool IsKnownFilter(std::int32_t filterIndex) {
  return filterIndex >= FILTER_BOX && filterIndex <= FILTER_LANCZOS3;
}

std::string SizeText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

bool CProject::ProcessImage(std::int32_t rotation, bool flipHorizontal, bool flipVertical,
                            const std::string& sourcePath, std::int32_t boxWidth,
                            std::int32_t boxHeight, const std::string& outputPath,
                            const std::string& caption) const {
  const auto fail = [&](const std::string& reason) {
    report.Add(sourcePath, outputPath, reason);
    return false;
  };

  if (IsOriginalSize(boxWidth, boxHeight)) {
    if (platform::CopyFileReplacing(sourcePath, outputPath)) return true;
    if (!platform::IsRegularFile(sourcePath)) return fail("the file cannot be found or is not a file");
    return fail(engine::DescribeWriteFailure(outputPath));
  }

  const FREE_IMAGE_FORMAT format = SourceFormatOf(sourcePath);
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
    return fail("the file type is recognised neither from its content nor from its name");
  }

  DeclaredSize declared;
  if (std::string failure = InspectSourceFile(sourcePath, format, declared); !failure.empty()) {
    return fail("the file " + failure);
  }
  std::optional<Size> fitted;
  int loadFlags = 0;
  if (format == FIF_JPEG && IsQuarterTurn(rotation) && declared.width > 0) {
    fitted = SwapsSides(rotation) ? FitToBox(declared.height, declared.width, boxWidth, boxHeight)
                                  : FitToBox(declared.width, declared.height, boxWidth, boxHeight);
    loadFlags = JpegScaleFlags(declared, *fitted);
  }

  engine::LoadedPicture loaded = engine::DecodePicture(sourcePath, format, loadFlags);
  if (!loaded.picture) return fail(loaded.failure);
  if (!loaded.warning.empty()) report.Add(sourcePath, outputPath, loaded.warning);
  Bitmap picture = std::move(loaded.picture);
  const std::string colourProfile = engine::ColourProfileOf(picture.get());
  // Outputs carry only the metadata the run writes: the source's EXIF block
  // would bring its orientation and thumbnail, which no longer match.
  engine::ClearMetadata(picture.get());

  if (flipHorizontal) FreeImage_FlipHorizontal(picture.get());
  if (flipVertical) FreeImage_FlipVertical(picture.get());
  if (rotation != 0) {
    Bitmap rotated(FreeImage_Rotate(picture.get(), rotation, nullptr));
    // FreeImage turns neither 4-bit palettes nor 16-bit RGB; their 24-bit
    // copy, which the next step makes anyway, turns.
    if (!rotated && !Is24BitBitmap(picture.get())) {
      if (Bitmap converted = engine::ConvertTo24Bits(picture.get())) {
        rotated.reset(FreeImage_Rotate(converted.get(), rotation, nullptr));
      }
    }
    if (!rotated) return fail("the picture cannot be rotated by " + std::to_string(rotation) + " degrees");
    picture = std::move(rotated);
  }

  const Size size = fitted ? *fitted
                           : FitToBox(static_cast<std::int32_t>(FreeImage_GetWidth(picture.get())),
                                      static_cast<std::int32_t>(FreeImage_GetHeight(picture.get())),
                                      boxWidth, boxHeight);
  if (size.width <= 0 || size.height <= 0) {
    return fail("the picture cannot be fitted into a box of " + SizeText(boxWidth, boxHeight));
  }
  if (!Is24BitBitmap(picture.get())) {
    picture = engine::ConvertTo24Bits(picture.get());
    if (!picture) return fail("the picture cannot be converted to 24 bits per pixel");
  }
  if (!IsKnownFilter(settings.filterIndex)) {
    return fail("no resampling filter numbered " + std::to_string(settings.filterIndex));
  }
  picture.reset(FreeImage_Rescale(picture.get(), size.width, size.height,
                                  static_cast<FREE_IMAGE_FILTER>(settings.filterIndex)));
  if (!picture) return fail("the picture cannot be resampled to " + SizeText(size.width, size.height));

  if (!settings.watermarkFile.empty() && !StampWatermark(picture, boxWidth, boxHeight)) {
    report.Add(sourcePath, outputPath, "the watermark does not fit into the picture at the chosen position; the picture was "
         "written without it");
  }

  engine::OutputRequest request{settings.formatIndex, settings.quality, false, colourProfile};
  if (settings.formatIndex == 0) {
    request.declareIptcUtf8 = WriteMetadata(picture.get(), caption) == IptcEncoding::Utf8;
  }
  std::string problem;
  if (!engine::SavePicture(picture.get(), request, outputPath, problem)) return fail(problem);
  return true;
}

// ConvertPicture (see convert_picture.h).
#include "imaging/convert_picture.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "imaging/colour_to_srgb.h"
#include "imaging/filter_resample.h"
#include "imaging/metadata.h"
#include "imaging/picture_file.h"
#include "imaging/picture_output.h"
#include "imaging/picture_tools.h"
#include "imaging/source_failure.h"
#include "imaging/source_formats.h"
#include "imaging/source_image.h"
#include "platform/file_system.h"

namespace imaging {
namespace {

bool IsQuarterTurn(std::int32_t rotation) { return rotation % 90 == 0; }
bool SwapsSides(std::int32_t rotation) { return (rotation / 90) % 2 != 0; }

bool Is24BitBitmap(FIBITMAP* picture) {
  return FreeImage_GetImageType(picture) == FIT_BITMAP && FreeImage_GetBPP(picture) == 24;
}

bool IsKnownFilter(std::int32_t filterIndex) {
  return filterIndex >= FILTER_BOX && filterIndex <= FILTER_LANCZOS3;
}

std::string SizeText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The picture resampled with the filter of an "Algorithmus" entry; the filters
// beyond those entries are FreeImage's own.
Bitmap Resample(FIBITMAP* picture, int width, int height, std::int32_t filterIndex) {
  if (HasOwnKernel(filterIndex)) return ResampleWithFilter(picture, width, height, filterIndex);
  return Bitmap(FreeImage_Rescale(picture, width, height, static_cast<FREE_IMAGE_FILTER>(filterIndex)));
}

// How many source pixels per output pixel a filter needs, measured against a
// resample of the full picture: the box, bilinear and cubic filters lose
// detail (0.3 to 1.3 dB) from a decode at about the output's size, so they get
// twice the output; the B-spline blurs more than the reduced decode does.
std::int64_t DetailFactor(std::int32_t filterIndex) { return filterIndex == FILTER_BSPLINE ? 1 : 2; }

// libjpeg can decode at 1/2, 1/4 or 1/8 of the size for a fraction of the
// work. FreeImage picks the smallest scale whose longer side is at least the
// requested size; libwebp decodes a WebP at the requested size itself. The
// outputs are fitted from the header's full size, so their sizes do not depend
// on the scale.
int JpegScaleFlags(const DeclaredSize& source, std::int32_t longestOutput, std::int32_t filterIndex) {
  const std::int64_t requested = DetailFactor(filterIndex) * std::int64_t{longestOutput};
  const std::int64_t longer = std::max(source.width, source.height);
  if (requested <= 0 || requested * 2 > longer) return 0;
  return static_cast<int>(requested << 16);
}

// The original is copied byte for byte, so only a regular file whose content
// is a picture of a type this program reads may be: a path to any other file
// would publish that file.
std::string OriginalCopyRefusal(const std::string& source) {
  if (!platform::IsRegularFile(source)) return "the file cannot be found or is not a file";
  if (ContentFormatOf(source) == FIF_UNKNOWN)
    return "the file is no readable picture of a type this program reads; it was not copied";
  return {};
}

// The source decoded once, marked and at 24 bits, with the size it has at full
// scale after the marks.
struct MarkedSource {
  Bitmap picture;
  std::int32_t fullWidth = 0;
  std::int32_t fullHeight = 0;
  std::string colourProfile;  // what the outputs embed: sRGB once converted
  std::string failure;
  std::string warning;
  std::string notice;  // a colour profile left unused
};

// Replaces the inks of a CMYK picture by 24-bit colours, through `profile`
// where it can; the profile has done its work then. False when out of memory.
bool InksToColours(Bitmap& picture, std::string& profile, MarkedSource& source, bool& madeSrgb) {
  SrgbPicture colours = CmykToSrgb(picture.get(), profile);
  if (!colours.picture) {
    source.failure = "the CMYK picture cannot be converted to colours: out of memory";
    return false;
  }
  picture = std::move(colours.picture);
  source.notice = colours.notice;
  madeSrgb = colours.managed;
  profile.clear();
  return true;
}

MarkedSource DecodeMarked(const PictureJob& job, std::int32_t filterIndex) {
  MarkedSource source;
  const FREE_IMAGE_FORMAT format = SourceFormatOf(job.source);
  if (!ReadsPictureType(format)) {
    source.failure = "the file type is recognised neither from its content nor from its name";
    return source;
  }
  DeclaredSize declared;
  if (std::string failure = InspectSourceFile(job.source, format, declared); !failure.empty()) {
    source.failure = "the file " + failure;
    return source;
  }

  // The largest output decides how far a JPEG may be reduced.
  const bool turned = SwapsSides(job.rotation);
  const std::int32_t markedWidth = turned ? declared.height : declared.width;
  const std::int32_t markedHeight = turned ? declared.width : declared.height;
  int loadFlags = 0;
  if ((format == FIF_JPEG || format == FIF_WEBP) && IsQuarterTurn(job.rotation) && declared.width > 0) {
    std::int32_t longest = 0;
    for (const PictureTarget& target : job.targets) {
      if (IsOriginalBox(target.boxWidth, target.boxHeight)) continue;
      const Size fitted =
          FitToBox(markedWidth, markedHeight, target.boxWidth, target.boxHeight);
      longest = std::max({longest, fitted.width, fitted.height});
    }
    loadFlags = JpegScaleFlags(declared, longest, filterIndex);
  }

  // A CMYK JPEG comes with its inks, which only its profile turns into colours.
  LoadedPicture loaded = DecodePicture(job.source, format, loadFlags | (format == FIF_JPEG ? JPEG_CMYK : 0));
  if (!loaded.picture) {
    source.failure = loaded.failure;
    return source;
  }
  source.warning = loaded.warning;
  Bitmap picture = std::move(loaded.picture);
  std::string profile = ColourProfileOf(picture.get());
  bool madeSrgb = false;
  if (FreeImage_GetColorType(picture.get()) == FIC_CMYK && !InksToColours(picture, profile, source, madeSrgb)) {
    return source;
  }
  // Outputs carry only the metadata the run writes: the source's EXIF block
  // would bring its orientation and thumbnail, which no longer match.
  ClearMetadata(picture.get());

  if (job.flipHorizontal) FreeImage_FlipHorizontal(picture.get());
  if (job.flipVertical) FreeImage_FlipVertical(picture.get());
  if (job.rotation != 0) {
    Bitmap rotated(FreeImage_Rotate(picture.get(), job.rotation, nullptr));
    // FreeImage turns neither 4-bit palettes nor 16-bit RGB; their 24-bit
    // copy, which the next step makes anyway, turns.
    if (!rotated && !Is24BitBitmap(picture.get())) {
      if (Bitmap converted = ConvertTo24Bits(picture.get())) {
        rotated.reset(FreeImage_Rotate(converted.get(), job.rotation, nullptr));
      }
    }
    if (!rotated) {
      source.failure = "the picture cannot be rotated by " + std::to_string(job.rotation) + " degrees";
      return source;
    }
    picture = std::move(rotated);
  }
  if (loadFlags != 0) {
    source.fullWidth = markedWidth;
    source.fullHeight = markedHeight;
  } else {
    source.fullWidth = static_cast<std::int32_t>(FreeImage_GetWidth(picture.get()));
    source.fullHeight = static_cast<std::int32_t>(FreeImage_GetHeight(picture.get()));
  }
  if (!Is24BitBitmap(picture.get())) {
    picture = ConvertTo24Bits(picture.get());
    if (!picture) {
      source.failure = "the picture cannot be converted to 24 bits per pixel";
      return source;
    }
  }
  const ColourOutcome colours = ConvertToSrgb(picture.get(), profile);
  if (!colours.notice.empty()) source.notice = colours.notice;
  if (madeSrgb || colours.converted || (!profile.empty() && colours.notice.empty())) {
    source.colourProfile = SrgbProfile();
  }
  source.picture = std::move(picture);
  return source;
}

}  // namespace

PictureOutcome ConvertPicture(const PictureJob& job, const ConvertSettings& settings,
                              const PreparedWatermarks& watermarks) {
  PictureOutcome outcome;
  std::vector<bool>& written = outcome.written;
  written.assign(job.targets.size(), false);
  std::optional<MarkedSource> source;  // decoded when the first resized size needs it
  for (std::size_t i = 0; i < job.targets.size(); ++i) {
    const PictureTarget& target = job.targets[i];
    const auto fail = [&](const std::string& reason, ReportKind kind = ReportKind::Other) {
      outcome.problems.push_back({job.source, target.path, reason, false, kind});
    };

    if (IsOriginalBox(target.boxWidth, target.boxHeight)) {
      if (const std::string refusal = OriginalCopyRefusal(job.source); !refusal.empty()) {
        fail(refusal, SourceFailureKind(job.source));
        continue;
      }
      written[i] = platform::CopyFileReplacing(job.source, target.path);
      if (!written[i]) fail(DescribeWriteFailure(errno), ReportKind::WriteFailure);
      continue;
    }

    if (!source) {
      source = DecodeMarked(job, settings.filterIndex);
      if (!source->warning.empty()) fail(source->warning);
      if (!source->notice.empty()) outcome.problems.push_back({job.source, target.path, source->notice, true});
    }
    if (!source->picture) {
      fail(source->failure, SourceFailureKind(job.source));
      continue;
    }

    const Size size = FitToBox(source->fullWidth, source->fullHeight, target.boxWidth, target.boxHeight);
    if (size.width <= 0 || size.height <= 0) {
      fail("the picture cannot be fitted into a box of " + SizeText(target.boxWidth, target.boxHeight));
      continue;
    }
    if (!IsKnownFilter(settings.filterIndex)) {
      fail("no resampling filter numbered " + std::to_string(settings.filterIndex));
      continue;
    }
    Bitmap picture = Resample(source->picture.get(), size.width, size.height, settings.filterIndex);
    if (!picture) {
      fail("the picture cannot be resampled to " + SizeText(size.width, size.height));
      continue;
    }

    if (!settings.watermarkFile.empty() &&
        !StampWatermark(picture, target.boxWidth, target.boxHeight, watermarks, settings)) {
      fail("the watermark does not fit into the picture at the chosen position; the picture was "
           "written without it");
    }

    OutputRequest request{settings.formatIndex, settings.quality, false, source->colourProfile};
    if (settings.formatIndex == 0) {
      request.declareIptcUtf8 = WriteMetadata(picture.get(), job.caption, settings.texts) == IptcEncoding::Utf8;
    }
    std::string problem;
    written[i] = SavePicture(picture.get(), request, target.path, problem);
    if (!written[i]) fail(problem);
  }
  return outcome;
}

}  // namespace imaging

// Converting pictures to sRGB with Little CMS (see colour_to_srgb.h).
#include "imaging/colour_to_srgb.h"

#include "imaging/lcms_handles.h"

namespace imaging {
namespace {

using Profile = LcmsProfile;
using Transform = LcmsTransform;

// The buffer starts zeroed, so a profile without a description gives "". A longer description is
// cut to fit the 256 bytes.
std::string Description(cmsHPROFILE profile) {
  char text[256] = {};
  cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
  return text;
}

// Profiles that name themselves sRGB need no work; cameras embed them often.
bool IsSrgb(cmsHPROFILE profile) { return Description(profile).rfind("sRGB", 0) == 0; }

std::string SpaceName(cmsColorSpaceSignature space) {
  switch (space) {
    case cmsSigCmykData: return "CMYK";
    case cmsSigGrayData: return "grey";
    case cmsSigLabData: return "Lab";
    default: return "non-RGB";
  }
}

}  // namespace

// An empty profile or a missing picture gives an outcome that is not converted and has no notice.
// The picture is left untouched.
ColourOutcome ConvertToSrgb(FIBITMAP* picture, const std::string& profile) {
  ColourOutcome outcome;
  if (profile.empty() || !picture) return outcome;
  const Profile source(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
  if (!source) {
    outcome.notice = "its colour profile is damaged and was ignored; the colours may be off";
    return outcome;
  }
  // Only an RGB profile can describe these pixels. Any other colour space is reported by name and
  // not applied.
  if (const cmsColorSpaceSignature space = cmsGetColorSpace(source.get()); space != cmsSigRgbData) {
    outcome.notice = "its colour profile is a " + SpaceName(space) +
                     " profile, which does not describe the RGB picture it was decoded to; it was ignored and "
                     "the colours may be off";
    return outcome;
  }
  // A profile already named sRGB returns with `converted` false and no notice.
  if (IsSrgb(source.get())) return outcome;
  const Profile srgb(cmsCreate_sRGBProfile());
  // FreeImage keeps 24-bit pixels as blue, green, red on this byte order.
  const Transform transform(srgb ? cmsCreateTransform(source.get(), TYPE_BGR_8, srgb.get(), TYPE_BGR_8,
                                                      INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION)
                                 : nullptr);
  if (!transform) {
    outcome.notice = "its colour profile cannot be converted to sRGB and was ignored; the colours may be off";
    return outcome;
  }
  const unsigned width = FreeImage_GetWidth(picture);
  const unsigned height = FreeImage_GetHeight(picture);
  // The transform works in place, one scan line of `width` pixels at a time, so the picture must
  // already hold 3-byte BGR pixels.
  for (unsigned y = 0; y < height; ++y) {
    BYTE* row = FreeImage_GetScanLine(picture, static_cast<int>(y));
    cmsDoTransform(transform.get(), row, row, width);
  }
  outcome.converted = true;
  return outcome;
}

// Always gives a new 24-bit picture from 4-byte CMYK pixels. `managed` tells whether the profile
// was used. A null `picture` in the result means the allocation failed.
SrgbPicture CmykToSrgb(FIBITMAP* cmyk, const std::string& profile) {
  SrgbPicture result;
  const unsigned width = FreeImage_GetWidth(cmyk);
  const unsigned height = FreeImage_GetHeight(cmyk);
  result.picture.reset(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24));
  if (!result.picture) return result;

  const Profile source(profile.empty() ? nullptr
                                       : cmsOpenProfileFromMem(profile.data(),
                                                               static_cast<cmsUInt32Number>(profile.size())));
  const Profile srgb(cmsCreate_sRGBProfile());
  Transform transform;
  // The profile is used only if it opens and is a CMYK profile. Otherwise the fixed rule below
  // applies.
  if (source && srgb && cmsGetColorSpace(source.get()) == cmsSigCmykData) {
    transform.reset(cmsCreateTransform(source.get(), TYPE_CMYK_8, srgb.get(), TYPE_BGR_8,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION));
  }
  if (transform) {
    for (unsigned y = 0; y < height; ++y) {
      cmsDoTransform(transform.get(), FreeImage_GetScanLine(cmyk, static_cast<int>(y)),
                     FreeImage_GetScanLine(result.picture.get(), static_cast<int>(y)), width);
    }
    result.managed = true;
    return result;
  }

  result.notice = std::string(profile.empty() ? "it is a CMYK picture without a colour profile"
                                              : "its CMYK colour profile cannot be used") +
                  "; its inks were turned into colours by a simple rule and may look off";
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* ink = FreeImage_GetScanLine(cmyk, static_cast<int>(y));
    BYTE* to = FreeImage_GetScanLine(result.picture.get(), static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x, ink += 4, to += 3) {
      // Each ink is inverted and darkened by the black channel. For C=0, M=255, Y=0, K=51: white
      // is 204, red 255*204/255 = 204, green 0, blue 204.
      const int white = 255 - ink[3];
      to[FI_RGBA_RED] = static_cast<BYTE>((255 - ink[0]) * white / 255);
      to[FI_RGBA_GREEN] = static_cast<BYTE>((255 - ink[1]) * white / 255);
      to[FI_RGBA_BLUE] = static_cast<BYTE>((255 - ink[2]) * white / 255);
    }
  }
  return result;
}

const std::string& SrgbProfile() {
  // Built once, on first use. The first save call, with a null buffer, only reports the size. Any
  // failure leaves an empty string.
  static const std::string bytes = [] {
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsUInt32Number size = 0;
    if (!srgb || !cmsSaveProfileToMem(srgb.get(), nullptr, &size)) return std::string();
    std::string saved(size, '\0');
    if (!cmsSaveProfileToMem(srgb.get(), saved.data(), &size)) return std::string();
    return saved;
  }();
  return bytes;
}

}  // namespace imaging

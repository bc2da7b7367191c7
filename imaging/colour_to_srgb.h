// True colours: a picture that carries an ICC profile (a phone's Display P3,
// a camera's Adobe RGB) has its pixels converted to sRGB with Little CMS
// before it is fitted, because browsers show untagged pictures as sRGB and
// many ignore the profile of a tagged one.
#pragma once

#include <FreeImage.h>

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

struct ColourOutcome {
  bool converted = false;  // the pixels are sRGB now and the output should say so
  std::string notice;      // why a profile was left unused; the picture goes on as it is
};

// Converts the 24-bit `picture` from the RGB colour space `profile` (ICC
// bytes) describes to sRGB in place. Nothing happens without a profile or
// with one that is sRGB already; a damaged profile or one for another colour
// space (CMYK, grey) is ignored with a notice.
ColourOutcome ConvertToSrgb(FIBITMAP* picture, const std::string& profile);

struct SrgbPicture {
  Bitmap picture;      // 24 bits; none when out of memory
  bool managed = false;  // converted through the profile: the output should say sRGB
  std::string notice;  // why the profile was not used
};

// A CMYK picture (32 bits of inks, as FreeImage decodes a CMYK JPEG asked to
// keep them) as 24-bit sRGB: through `profile` when it is a usable CMYK
// profile, else, with a notice, by the simple rule that knows nothing of the
// inks' real colours.
SrgbPicture CmykToSrgb(FIBITMAP* cmyk, const std::string& profile);

// An sRGB ICC profile to embed in outputs.
const std::string& SrgbProfile();

}  // namespace imaging

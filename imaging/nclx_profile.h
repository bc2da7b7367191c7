// HEIF and AVIF files may give their colours as code points (the "nclx" of
// ISO/IEC 23091-2: primaries, white point and tone curve) instead of an ICC
// profile; AVIF files from Android phones and web tools mostly do. Made into
// an ICC profile, they convert to sRGB like any embedded one.
#pragma once

#include <string>

namespace imaging {

struct Chromaticity {
  double x = 0, y = 0;
};

struct NclxColours {
  int primaries = 2;  // 1: those of sRGB; 2: unspecified
  int transfer = 2;   // the tone curve's code point; 13: sRGB's
  Chromaticity red, green, blue, white;  // as the file's primaries give them
};

// Display P3, the colours of iPhones and Macs: the primaries of DCI-P3 with the
// white point and tone curve of sRGB.
inline constexpr NclxColours kDisplayP3 = {
    12, 13, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, {0.3127, 0.3290}};

// The ICC profile these colours describe, or an empty text when they are
// sRGB's already, or when their tone curve is one this program does not
// convert (the PQ and HLG curves of HDR pictures).
std::string ProfileOfNclx(const NclxColours& colours);

}  // namespace imaging

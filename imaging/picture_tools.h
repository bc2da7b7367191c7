// Small FreeImage operations the pipeline and the watermark share.
#pragma once

#include <FreeImage.h>

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

// A 24-bit copy of any picture FreeImage can load. FreeImage's own conversion
// refuses 16-bit greyscale and floating-point pictures; those are brought to
// 8 bits per channel first.
Bitmap ConvertTo24Bits(FIBITMAP* picture);

// The picture's colour profile as bytes, of any colour space, empty when it
// has none. FreeImage drops the profile in rotation, conversion and
// resampling, so the pipeline keeps it aside.
std::string ColourProfileOf(FIBITMAP* picture);
void AttachColourProfile(FIBITMAP* picture, const std::string& profile);

// Removes every comment, EXIF, IPTC, XMP and other metadata tag; the colour
// profile stays.
void ClearMetadata(FIBITMAP* picture);

}  // namespace imaging

// Small FreeImage operations the pipeline and the watermark share.
#pragma once

#include <FreeImage.h>

#include "model/bitmap.h"

namespace engine {

// A 24-bit copy of any picture FreeImage can load. FreeImage's own conversion
// refuses 16-bit greyscale and floating-point pictures; those are brought to
// 8 bits per channel first.
Bitmap ConvertTo24Bits(FIBITMAP* picture);

// Gives `to` the colour profile of `from` (a composite is made without one).
void CopyColourProfile(FIBITMAP* from, FIBITMAP* to);

// Removes every comment, EXIF, IPTC, XMP and other metadata tag; the colour
// profile stays.
void ClearMetadata(FIBITMAP* picture);

}  // namespace engine

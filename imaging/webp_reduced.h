// A WebP picture decoded at a reduced size by libwebp itself, as a JPEG is by
// libjpeg: FreeImage decodes every pixel, then the pipeline throws most away.
#pragma once

#include <string_view>

#include "imaging/bitmap.h"

namespace imaging {

// The WebP `file` decoded so that its longer side is `longerSide` (24 bits per
// pixel); none when libwebp cannot decode it or it is no larger than that.
Bitmap DecodeWebpReduced(std::string_view file, int longerSide);

}  // namespace imaging

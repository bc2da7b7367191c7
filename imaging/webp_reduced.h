// A WebP picture decoded at a reduced size by libwebp itself, as a JPEG is by
// libjpeg: FreeImage decodes every pixel, then the pipeline throws most away.
#pragma once

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

// The WebP file at `path` decoded so that its longer side is `longerSide`
// (24 bits per pixel); none when libwebp cannot decode it.
Bitmap DecodeWebpReduced(const std::string& path, int longerSide);

}  // namespace imaging

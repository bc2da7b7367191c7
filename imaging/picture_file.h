// Decoding pictures for the run with FreeImage's reasons kept. Files are
// inspected first (model/source_image.h: a regular, readable file whose header
// declares a sane size), so that an absurd header is refused before decoding.
#pragma once

#include <FreeImage.h>

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

struct LoadedPicture {
  Bitmap picture;
  std::string failure;  // why there is no picture, beginning "the file"
  std::string warning;  // damage the decoder worked around in a picture that loaded
};

// Decodes a file InspectSourceFile passed, with FreeImage's `flags`.
LoadedPicture DecodePicture(const std::string& path, FREE_IMAGE_FORMAT format, int flags);

// Inspects, then decodes.
LoadedPicture LoadPicture(const std::string& path, FREE_IMAGE_FORMAT format, int flags);

}  // namespace imaging

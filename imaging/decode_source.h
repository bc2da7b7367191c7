// Decoding a source file by its type: FreeImage for the types it reads,
// libheif for HEIF and AVIF, LibRaw for camera raw files, each picture coming
// out as a FreeImage picture with its EXIF and colour profile attached.
#pragma once

#include <FreeImage.h>

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

struct DecodedSource {
  Bitmap picture;
  int width = 0;  // the picture's size as shown, for the types read beside FreeImage
  int height = 0;
  // Why there is no picture, completing "the file ...", for the types read
  // beside FreeImage; FreeImage's own types leave it empty and say why in
  // its messages.
  std::string failure;
};

// Decodes `path` as `format`; `flags` are FreeImage's load flags.
DecodedSource DecodeSource(const std::string& path, FREE_IMAGE_FORMAT format, int flags);

// The header of `path` for the types read beside FreeImage: a one-pixel
// stand-in carrying the metadata, and the size; `failure` as above.
DecodedSource DecodeSourceHeader(const std::string& path, FREE_IMAGE_FORMAT format);

// Whether DecodeSourceHeader reads the header of `format`.
bool HasOwnHeaderReader(FREE_IMAGE_FORMAT format);

}  // namespace imaging

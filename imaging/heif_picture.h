// HEIF (HEIC) and AVIF pictures through libheif: the primary image of the
// file, its declared size read before anything is decoded, its EXIF and its
// colour profile, as a FreeImage picture like every other source.
#pragma once

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

struct HeifPicture {
  Bitmap picture;  // 24 bits per pixel; a one-pixel stand-in when only the header was asked for
  int width = 0;   // as shown, after the file's own rotation and mirroring
  int height = 0;
  std::string failure;  // why there is no picture
};

// The size the primary image declares, without decoding it; `failure` when
// the file cannot be read as HEIF.
HeifPicture ReadHeifHeader(const std::string& path);

// Decodes the primary image: turned as the file says, EXIF and colour
// profile attached. Refuses a declared size above kMaxSourcePixels.
HeifPicture DecodeHeif(const std::string& path);

}  // namespace imaging

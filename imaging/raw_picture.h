// Camera raw files through LibRaw: the camera's own full-size JPEG preview
// where the file holds one (what the photographer saw, at a fraction of the
// work), else LibRaw's development of the sensor data. The camera values
// become EXIF on the picture, so that captions and pages read them as for a JPEG.
#pragma once

#include <string>

#include "imaging/bitmap.h"

namespace imaging {

struct RawPicture {
  Bitmap picture;  // 24 bits per pixel; a one-pixel stand-in when only the header was asked for
  int width = 0;
  int height = 0;
  std::string failure;  // why there is no picture
};

// The size and camera values without developing anything.
RawPicture ReadRawHeader(const std::string& path);

// The picture: the preview with the camera's orientation in its EXIF, or the
// developed sensor data, already upright.
RawPicture DecodeRaw(const std::string& path);

}  // namespace imaging

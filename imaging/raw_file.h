// Reading camera raw files with LibRaw, without FreeImage: the sizes, the
// camera values, the embedded JPEG preview and the developed sensor data.
#pragma once

#include <string>

#include "imaging/camera_values.h"

namespace imaging {

struct RawFile {
  std::string failure;  // completes "the file ..."
  int width = 0;        // the developed picture, turned upright
  int height = 0;
  CameraValues camera;  // the orientation is the sensor's, for the preview
  std::string preview;  // the camera's JPEG preview, empty when it has none
};

// Opens the file and reads its values and preview; develops nothing.
RawFile ReadRawFile(const std::string& path);

struct DevelopedRaw {
  std::string failure;
  int width = 0;
  int height = 0;
  std::string rgb;  // 8 bits each of red, green, blue, rows from the top, upright
};

DevelopedRaw DevelopRawFile(const std::string& path);

}  // namespace imaging

// What a camera raw file tells of the shot, as plain values (LibRaw's headers
// and FreeImage's cannot meet in one file).
#pragma once

#include <string>

namespace imaging {

struct CameraValues {
  std::string make;
  std::string model;
  std::string dateTime;  // "YYYY:MM:DD HH:MM:SS"
  double exposureSeconds = 0;
  double fNumber = 0;
  double focalLength = 0;  // millimetres
  int isoSpeed = 0;
  int orientation = 1;  // EXIF, 1 to 8
};

}  // namespace imaging

// What an import learns from a picture file, as a plain value: its size and
// type, its caption and camera texts, and the marks that show it upright.
#pragma once

#include <cstdint>
#include <string>

namespace imaging {

struct PictureFacts {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string formatName;
  std::string caption;
  std::string exifDateTime;
  std::string exifFNumber;
  std::string exifFocalLength;
  std::string exifIsoSpeed;
  std::string exifExposureTime;
  std::string exifMake;
  std::string exifModel;
  std::int32_t rotation = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool operator==(const PictureFacts&) const = default;
};

}  // namespace imaging

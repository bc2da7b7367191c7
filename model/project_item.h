// One album or image of the project tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

class CProjectItem {
 public:
  std::string filePath;                  // source image; empty for an album
  std::vector<std::string> outputFiles;  // relative output paths written by the last run
  std::string name;                      // album name, or file name with extension
  bool isAlbum = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string parentPath;  // path of the album that holds the item
  Bitmap thumbnail;        // 80 x 48, 32 bits per pixel; images only
  std::string formatName;
  std::int32_t outputIndex = 0;  // number of the image in the output names
  std::string caption;
  std::string exifDateTime;
  std::string exifFNumber;
  std::string exifFocalLength;
  std::string exifIsoSpeed;
  std::string exifExposureTime;
  std::string exifMake;
  std::string exifModel;
  std::int32_t rotation = 0;  // counter-clockwise degrees: 0, 90, 180, 270
  bool flipHorizontal = false;
  bool flipVertical = false;
  std::int32_t pageNumber = 0;  // albums: first page of the album's page set
};

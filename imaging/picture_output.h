// Saving a finished picture in one of the five output formats, through a
// temporary name that is renamed when the file is complete.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <string>

namespace imaging {

struct OutputRequest {
  std::int32_t formatIndex = 0;  // 0 JPEG, 1 PNG, 2 BMP, 3 TIFF, 4 GIF
  std::int32_t quality = 75;     // JPEG only
  bool declareIptcUtf8 = false;  // JPEG only: the IPTC texts are UTF-8
  std::string colourProfile;     // an RGB ICC profile to embed; left out when an encoder rejects it
};

// False with `problem` when no file was written.
bool SavePicture(FIBITMAP* picture, const OutputRequest& request, const std::string& path,
                 std::string& problem);

// "the file cannot be written: " and the system's reason for `error`, the
// errno a failed write left ("No space left on device").
std::string DescribeWriteFailure(int error);

}  // namespace imaging

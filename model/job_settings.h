// The settings of one run, copied from the pages by the create command and
// read-only for the worker and every writer it calls.
#pragma once

#include <cstdint>
#include <string>

struct JobSettings {
  std::int32_t widthA = 0, heightA = 0;  // 0 x 0: size A is not produced
  std::int32_t widthB = 0, heightB = 0;  // 9999 x 9999: the source file copied unchanged
  std::int32_t widthC = 0, heightC = 0;
  std::int32_t tableWidth = 0;  // 0 = full width
  std::int32_t columns = 0;
  std::int32_t rows = 0;  // 0 = all on one page
  std::string backgroundColor;
  std::int32_t tableBorder = 0;
  std::string borderColor;
  std::string fontFace;
  std::string textSize;
  std::string textColor;
  std::int32_t quality = 0;      // JPEG quality, 25 to 100
  std::int32_t formatIndex = 0;  // 0 JPEG, 1 PNG, 2 BMP, 3 TIFF, 4 GIF
  std::int32_t cellSpacing = 0;
  std::int32_t cellPadding = 0;
  std::string linkColor;
  std::string projectName;
  std::int32_t filterIndex = 0;  // 0 box, 1 bicubic, 2 bilinear, 3 B-spline
  std::int32_t noJavaScript = 0;
  std::string ownPage;
  std::string storageFolder;
  std::string prefixA, prefixB, prefixC;
  std::string shortName;
  std::int32_t fadeEffect = 0;
  std::int32_t slideDuration = 0;  // milliseconds
  std::string watermarkFile;
  std::int32_t watermarkTransparency = 0;  // 1 to 255
  std::int32_t watermarkSize = 0;          // percent, 1 to 100
  std::int32_t watermarkPosition = 0;      // 0 to 8, "Zentriert" first
  std::int32_t watermarkOffsetX = 0, watermarkOffsetY = 0;
  std::string projectPath;  // the output folder of the run, ends with "/"
  bool rebuildAll = false;  // make every file anew instead of keeping unchanged ones
  bool keepNames = false;   // outputs named after their sources (batch conversion)
};

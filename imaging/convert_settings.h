// What converting a picture needs of a run, as one plain value: the boxes of
// the three sizes, the output format, the resampling filter, the watermark and
// the texts written into JPEGs. A worker process gets it once per run.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "imaging/written_texts.h"

namespace imaging {

struct ConvertSettings {
  std::int32_t widthA = 0, heightA = 0;  // 0 x 0: the size is not made
  std::int32_t widthB = 0, heightB = 0;  // 9999 x 9999: the source file copied unchanged
  std::int32_t widthC = 0, heightC = 0;
  std::int32_t quality = 0;      // JPEG quality, 25 to 100
  std::int32_t formatIndex = 0;  // 0 JPEG, 1 PNG, 2 BMP, 3 TIFF, 4 GIF
  std::int32_t filterIndex = 0;  // 0 box, 1 bicubic, 2 bilinear, 3 B-spline
  std::string watermarkFile;     // empty: no watermark
  std::int32_t watermarkTransparency = 0;  // 1 to 255
  std::int32_t watermarkSize = 0;          // percent, 1 to 100
  std::int32_t watermarkPosition = 0;      // 0 to 8, "Zentriert" first
  std::int32_t watermarkOffsetX = 0, watermarkOffsetY = 0;
  MetadataTexts texts;
  bool operator==(const ConvertSettings&) const = default;
};

// The one table of its fields, in the order the worker protocol sends them:
// `visit` is called with each field in turn.
template <class Settings, class Visit>
  requires std::same_as<std::remove_const_t<Settings>, ConvertSettings>
void VisitFields(Settings& s, Visit&& visit) {
  visit(s.widthA), visit(s.heightA), visit(s.widthB), visit(s.heightB), visit(s.widthC), visit(s.heightC);
  visit(s.quality), visit(s.formatIndex), visit(s.filterIndex);
  visit(s.watermarkFile), visit(s.watermarkTransparency), visit(s.watermarkSize);
  visit(s.watermarkPosition), visit(s.watermarkOffsetX), visit(s.watermarkOffsetY);
  visit(s.texts.title), visit(s.texts.caption), visit(s.texts.author), visit(s.texts.copyright);
  visit(s.texts.jpegComment);
}

}  // namespace imaging

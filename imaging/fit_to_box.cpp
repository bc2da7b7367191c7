// FitToBox (see fit_to_box.h). Its rounding is part of the rule: the ratios
// are single precision, each pixel count is divided in extended precision and
// truncated, and a result within one pixel of the box edge snaps to it.
#include <limits>

#include "imaging/fit_to_box.h"

namespace imaging {
namespace {

// trunc(numerator / ratio) with the ratio already rounded to float; clamped so
// that absurd inputs cannot overflow the conversion.
std::int64_t TruncatedQuotient(std::int32_t numerator, float ratio) {
  const long double quotient = static_cast<long double>(numerator) / static_cast<long double>(ratio);
  constexpr long double kLimit = std::numeric_limits<std::int32_t>::max();
  if (!(quotient < kLimit)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int64_t>(quotient);
}

std::int64_t SnapToEdge(std::int64_t value, std::int32_t edge) {
  if (value + 1 == edge) value = edge;
  if (value - 1 == edge) value = edge;
  return value;
}

}  // namespace

Size FitToBox(std::int32_t w, std::int32_t h, std::int32_t boxWidth, std::int32_t boxHeight) {
  // Nothing fits into an empty box, and an empty picture has no proportions.
  if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};

  const float widthRatio = static_cast<float>(w) / static_cast<float>(boxWidth);
  const std::int64_t height = SnapToEdge(TruncatedQuotient(h, widthRatio), boxHeight);
  if (height <= boxHeight) return {boxWidth, static_cast<std::int32_t>(height)};

  const float heightRatio = static_cast<float>(h) / static_cast<float>(boxHeight);
  const std::int64_t width = SnapToEdge(TruncatedQuotient(w, heightRatio), boxWidth);
  return {static_cast<std::int32_t>(width), boxHeight};
}

}  // namespace imaging

// Keys' cubic convolution (see cubic_resample.h), separable: the rows first
// into floating-point numbers, then the columns.
#include "imaging/cubic_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {
namespace {

// Keys' kernel is 1 at distance 0 and 0 at distances 1 and 2. An unscaled resample therefore
// passes each source pixel through unchanged. Between 1 and 2 it dips below zero (−0.09375 at
// 1.5), and that dip is what sharpens.
constexpr double kA = -0.75;

double Keys(double x) {
  x = std::fabs(x);
  if (x < 1) return ((kA + 2) * x - (kA + 3)) * x * x + 1;
  if (x < 2) return ((kA * x - 5 * kA) * x + 8 * kA) * x - 4 * kA;
  return 0;
}

// The source positions and weights of one output position; positions past
// an edge count as the edge's own.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Example: in = 4, out = 2 gives scale 2 and stretch 2. Output 0 centres at 0.5, and its taps run
// from −3 to 4. Positions −3 to −1 fold onto pixel 0, so first = 0 and there are 4 weights.
std::vector<Taps> TapsFor(int in, int out) {
  const double scale = static_cast<double>(in) / out;
  // Reducing, the kernel widens with the reduction so that every source pixel counts.
  const double stretch = std::max(1.0, scale);
  std::vector<Taps> taps(static_cast<std::size_t>(out));
  for (int o = 0; o < out; ++o) {
    // This maps the centre of output pixel o into source pixel-index coordinates. With scale 2, o
    // = 0 lands at 0.5, between source pixels 0 and 1.
    const double centre = (o + 0.5) * scale - 0.5;
    const int low = static_cast<int>(std::ceil(centre - 2 * stretch));
    const int high = static_cast<int>(std::floor(centre + 2 * stretch));
    Taps& t = taps[static_cast<std::size_t>(o)];
    t.first = std::max(low, 0);
    // The weights cover only the clamped range. Taps past either edge are added into the first or
    // last weight below.
    t.weights.assign(static_cast<std::size_t>(std::min(high, in - 1) - t.first + 1), 0.0f);
    double sum = 0;
    for (int i = low; i <= high; ++i) {
      const double weight = Keys((i - centre) / stretch);
      t.weights[static_cast<std::size_t>(std::clamp(i, 0, in - 1) - t.first)] += static_cast<float>(weight);
      sum += weight;
    }
    // Normalising makes the weights sum to 1, so a flat area keeps its exact value even though the
    // stretched, sampled kernel does not sum to 1 by itself.
    for (float& weight : t.weights) weight = static_cast<float>(weight / sum);
  }
  return taps;
}

// The negative lobes can overshoot below 0 or above 255, so each sum is rounded and clamped rather
// than cast.
BYTE ToByte(float value) { return static_cast<BYTE>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

Bitmap ResampleBicubic(FIBITMAP* picture, int width, int height) {
  const int inWidth = static_cast<int>(FreeImage_GetWidth(picture));
  const int inHeight = static_cast<int>(FreeImage_GetHeight(picture));
  // Any other input yields an empty Bitmap, the same result the caller sees for out of memory.
  if (FreeImage_GetBPP(picture) != 24 || width <= 0 || height <= 0 || inWidth <= 0 || inHeight <= 0) return {};
  const std::vector<Taps> across = TapsFor(inWidth, width);
  const std::vector<Taps> down = TapsFor(inHeight, height);
  const std::size_t rowLength = static_cast<std::size_t>(width) * 3;

  // Every source row is held at the output width: inHeight × width × 3 floats, kept unrounded for
  // the column pass.
  std::vector<float> rows(rowLength * static_cast<std::size_t>(inHeight));
  for (int y = 0; y < inHeight; ++y) {
    const BYTE* from = FreeImage_GetScanLine(picture, y);
    float* to = &rows[rowLength * static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Taps& t = across[static_cast<std::size_t>(x)];
      // t.first and the weight count stay inside the row, because TapsFor clamped them to 0 …
      // inWidth − 1.
      const BYTE* pixel = from + 3 * t.first;
      float c0 = 0, c1 = 0, c2 = 0;
      for (const float weight : t.weights) {
        c0 += weight * pixel[0], c1 += weight * pixel[1], c2 += weight * pixel[2];
        pixel += 3;
      }
      to[3 * x] = c0, to[3 * x + 1] = c1, to[3 * x + 2] = c2;
    }
  }

  Bitmap result(FreeImage_Allocate(width, height, 24));
  if (!result) return {};
  std::vector<float> sum(rowLength);
  for (int y = 0; y < height; ++y) {
    const Taps& t = down[static_cast<std::size_t>(y)];
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
      const float weight = t.weights[k];
      // Row t.first + k always lies within 0 … inHeight − 1 for the same reason.
      const float* row = &rows[rowLength * (static_cast<std::size_t>(t.first) + k)];
      for (std::size_t i = 0; i < rowLength; ++i) sum[i] += weight * row[i];
    }
    BYTE* to = FreeImage_GetScanLine(result.get(), y);
    for (std::size_t i = 0; i < rowLength; ++i) to[i] = ToByte(sum[i]);
  }
  return result;
}

}  // namespace imaging

// Separable resampling (see filter_resample.h): each output row is summed from
// the few source rows under its kernel, and then filtered across.
#include "imaging/filter_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {
namespace {

struct Kernel {
  double (*weight)(double distance);
  double support;  // the distance from the centre past which the weight is 0
};

// Half open, so that boxes side by side share no pixel.
double BoxWeight(double x) { return x > -0.5 && x <= 0.5 ? 1 : 0; }

double TriangleWeight(double x) {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}

double KeysWeight(double x) {
  constexpr double a = -0.75;
  x = std::fabs(x);
  if (x < 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
  if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
  return 0;
}

double BSplineWeight(double x) {
  x = std::fabs(x);
  if (x < 1) return (0.5 * x - 1) * x * x + 2.0 / 3;
  if (x < 2) {
    const double rest = 2 - x;
    return rest * rest * rest / 6;
  }
  return 0;
}

BYTE ToByte(float value) { return static_cast<BYTE>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

bool KernelOf(int filterIndex, Kernel& kernel) {
  switch (filterIndex) {
    case FILTER_BOX: kernel = {BoxWeight, 0.5}; return true;
    case FILTER_BILINEAR: kernel = {TriangleWeight, 1}; return true;
    case FILTER_BICUBIC: kernel = {KeysWeight, 2}; return true;
    case FILTER_BSPLINE: kernel = {BSplineWeight, 2}; return true;
    default: return false;
  }
}

// The source positions and weights of every output position along one axis,
// each output's weights at a fixed stride. Positions past an edge count as the
// edge's own pixel.
struct Taps {
  int stride = 0;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;

  const float* WeightsOf(int out) const { return &weights[static_cast<std::size_t>(out) * stride]; }
};

Taps TapsFor(int in, int out, const Kernel& kernel) {
  const double scale = static_cast<double>(in) / out;
  // Reducing, the kernel widens with the reduction so that every source pixel counts.
  const double stretch = std::max(1.0, scale);
  const double reach = kernel.support * stretch;
  Taps taps;
  taps.stride = std::min(in, static_cast<int>(std::ceil(2 * reach)) + 1);
  taps.first.resize(static_cast<std::size_t>(out));
  taps.count.resize(static_cast<std::size_t>(out));
  taps.weights.assign(static_cast<std::size_t>(out) * taps.stride, 0.0f);
  std::vector<double> sums(static_cast<std::size_t>(taps.stride));
  for (int o = 0; o < out; ++o) {
    const double centre = (o + 0.5) * scale - 0.5;
    const int low = static_cast<int>(std::ceil(centre - reach));
    const int high = static_cast<int>(std::floor(centre + reach));
    const int first = std::clamp(low, 0, in - 1);
    const int last = std::clamp(high, 0, in - 1);
    std::fill(sums.begin(), sums.end(), 0.0);
    double total = 0;
    for (int i = low; i <= high; ++i) {
      const double weight = kernel.weight((i - centre) / stretch);
      sums[static_cast<std::size_t>(std::clamp(i, 0, in - 1) - first)] += weight;
      total += weight;
    }
    taps.first[static_cast<std::size_t>(o)] = first;
    taps.count[static_cast<std::size_t>(o)] = last - first + 1;
    float* weights = &taps.weights[static_cast<std::size_t>(o) * taps.stride];
    for (int k = 0; k <= last - first; ++k) weights[k] = static_cast<float>(sums[static_cast<std::size_t>(k)] / total);
  }
  return taps;
}

// The sums down over source rows: one weight along a whole row.
void StartSum(const BYTE* line, float weight, float* sum, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) sum[i] = weight * line[i];
}

void AddToSum(const BYTE* line, float weight, float* sum, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) sum[i] += weight * line[i];
}

// One row of samples, three to a pixel, filtered across into output bytes.
void FilterAcross(const float* from, BYTE* to, const Taps& across, int width) {
  for (int x = 0; x < width; ++x) {
    const float* weight = across.WeightsOf(x);
    const float* pixel = from + 3 * across.first[static_cast<std::size_t>(x)];
    float c0 = 0, c1 = 0, c2 = 0;
    for (int k = 0, n = across.count[static_cast<std::size_t>(x)]; k < n; ++k, pixel += 3) {
      c0 += weight[k] * pixel[0], c1 += weight[k] * pixel[1], c2 += weight[k] * pixel[2];
    }
    to[3 * x] = ToByte(c0), to[3 * x + 1] = ToByte(c1), to[3 * x + 2] = ToByte(c2);
  }
}

}  // namespace

bool HasOwnKernel(int filterIndex) {
  Kernel kernel;
  return KernelOf(filterIndex, kernel);
}

Bitmap ResampleWithFilter(FIBITMAP* picture, int width, int height, int filterIndex) {
  const int inWidth = static_cast<int>(FreeImage_GetWidth(picture));
  const int inHeight = static_cast<int>(FreeImage_GetHeight(picture));
  Kernel kernel;
  if (!KernelOf(filterIndex, kernel) || FreeImage_GetBPP(picture) != 24 || width <= 0 || height <= 0 ||
      inWidth <= 0 || inHeight <= 0) {
    return {};
  }
  Bitmap result(FreeImage_Allocate(width, height, 24));
  if (!result) return {};
  const Taps across = TapsFor(inWidth, width, kernel);
  const Taps down = TapsFor(inHeight, height, kernel);
  const std::size_t rowLength = static_cast<std::size_t>(inWidth) * 3;

  // Down first, on whole source rows, where one weight runs along the row and
  // the loop vectorises; across then only for the output's rows.
  std::vector<float> sum(rowLength);
  for (int y = 0; y < height; ++y) {
    const float* weight = down.WeightsOf(y);
    const int first = down.first[static_cast<std::size_t>(y)];
    StartSum(FreeImage_GetScanLine(picture, first), weight[0], sum.data(), rowLength);
    for (int k = 1, n = down.count[static_cast<std::size_t>(y)]; k < n; ++k) {
      AddToSum(FreeImage_GetScanLine(picture, first + k), weight[k], sum.data(), rowLength);
    }
    FilterAcross(sum.data(), FreeImage_GetScanLine(result.get(), y), across, width);
  }
  return result;
}

}  // namespace imaging

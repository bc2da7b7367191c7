// The resampling filters: sizes both ways and flat colours kept exactly for
// each; Box, Bi-Linear and B-Spline agree with FreeImage's filters of those
// names away from the edges, and the box takes the mean of the pixels it covers;
// "Bi-Cubic" keeps a thin line brighter than FreeImage's Mitchell cubic.
#include "imaging/filter_resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/test_support.h"

namespace {

// Dark, with light columns from `from` up to `to`.
Bitmap LinePicture(int width, int height, int from, int to) {
  testing_support::EnsureFreeImage();
  Bitmap picture(FreeImage_Allocate(width, height, 24));
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(picture.get(), y);
    for (int x = 0; x < width * 3; ++x) line[x] = x / 3 >= from && x / 3 < to ? 230 : 20;
  }
  return picture;
}

// Smooth shading with detail in both directions, and no flat edges.
Bitmap DetailPicture(int width, int height) {
  testing_support::EnsureFreeImage();
  Bitmap picture(FreeImage_Allocate(width, height, 24));
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(picture.get(), y);
    for (int x = 0; x < width; ++x) {
      line[3 * x] = static_cast<BYTE>((x * 7 + y * 3) % 256);
      line[3 * x + 1] = static_cast<BYTE>(128 + 100 * ((x / 9 + y / 7) % 2));
      line[3 * x + 2] = static_cast<BYTE>(y * 255 / height);
    }
  }
  return picture;
}

int Brightest(FIBITMAP* picture) {
  const BYTE* line = FreeImage_GetScanLine(picture, static_cast<int>(FreeImage_GetHeight(picture)) / 2);
  int brightest = 0;
  for (unsigned x = 0; x < FreeImage_GetWidth(picture); ++x) brightest = std::max<int>(brightest, line[3 * x]);
  return brightest;
}

// The mean absolute difference of two pictures of one size, inside a margin
// where the two ways of treating the edges differ.
double MeanDifference(FIBITMAP* a, FIBITMAP* b, int margin) {
  double total = 0;
  int samples = 0;
  for (int y = margin; y < static_cast<int>(FreeImage_GetHeight(a)) - margin; ++y) {
    const BYTE* one = FreeImage_GetScanLine(a, y);
    const BYTE* other = FreeImage_GetScanLine(b, y);
    for (int x = 3 * margin; x < 3 * (static_cast<int>(FreeImage_GetWidth(a)) - margin); ++x, ++samples) {
      total += std::abs(one[x] - other[x]);
    }
  }
  return total / samples;
}

constexpr int kFilters[] = {FILTER_BOX, FILTER_BILINEAR, FILTER_BICUBIC, FILTER_BSPLINE};

TEST(FilterResample, SizesAndFlatColoursForEveryFilter) {
  const Bitmap flat = LinePicture(301, 203, 0, 301);
  for (const int filter : kFilters) {
    for (const auto& [width, height] : {std::pair{100, 67}, std::pair{900, 610}, std::pair{1, 1}, std::pair{301, 1}}) {
      const Bitmap out = imaging::ResampleWithFilter(flat.get(), width, height, filter);
      ASSERT_TRUE(out) << filter;
      EXPECT_EQ(FreeImage_GetWidth(out.get()), static_cast<unsigned>(width));
      EXPECT_EQ(FreeImage_GetHeight(out.get()), static_cast<unsigned>(height));
      const BYTE* line = FreeImage_GetScanLine(out.get(), height / 2);
      for (int x = 0; x < width * 3; ++x) ASSERT_EQ(line[x], 230) << filter << ": " << width << " at " << x;
    }
  }
  const Bitmap grey(FreeImage_ConvertToGreyscale(flat.get()));
  EXPECT_FALSE(imaging::ResampleWithFilter(grey.get(), 10, 10, FILTER_BOX));  // 24 bits per pixel only
  EXPECT_FALSE(imaging::HasOwnKernel(FILTER_LANCZOS3));
}

TEST(FilterResample, NamedKernelsAgreeWithFreeImage) {
  const Bitmap detail = DetailPicture(1000, 750);
  for (const int filter : {FILTER_BOX, FILTER_BILINEAR, FILTER_BSPLINE}) {
    for (const auto& [width, height] : {std::pair{400, 300}, std::pair{160, 120}, std::pair{1500, 1125}}) {
      const Bitmap ours = imaging::ResampleWithFilter(detail.get(), width, height, filter);
      const Bitmap theirs(FreeImage_Rescale(detail.get(), width, height, static_cast<FREE_IMAGE_FILTER>(filter)));
      ASSERT_TRUE(ours && theirs);
      EXPECT_LT(MeanDifference(ours.get(), theirs.get(), 4), 1.0) << filter << " at " << width;
    }
  }
}

TEST(FilterResample, BoxTakesTheMeanOfWhatItCovers) {
  // Columns alternating 20 and 230: halved, every pixel is their mean.
  const Bitmap stripes = LinePicture(40, 8, 0, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 40; x += 2) std::fill_n(FreeImage_GetScanLine(stripes.get(), y) + 3 * x, 3, 230);
  }
  const Bitmap half = imaging::ResampleWithFilter(stripes.get(), 20, 4, FILTER_BOX);
  ASSERT_TRUE(half);
  for (int x = 0; x < 60; ++x) ASSERT_EQ(FreeImage_GetScanLine(half.get(), 2)[x], 125) << x;
}

TEST(FilterResample, CubicKeepsThinLines) {
  // A line four pixels wide becomes one pixel wide.
  const Bitmap line = LinePicture(800, 40, 400, 404);
  const Bitmap cubic = imaging::ResampleWithFilter(line.get(), 200, 10, FILTER_BICUBIC);
  const Bitmap mitchell(FreeImage_Rescale(line.get(), 200, 10, FILTER_BICUBIC));
  ASSERT_TRUE(cubic && mitchell);
  EXPECT_GT(Brightest(cubic.get()), Brightest(mitchell.get()) + 15);
  EXPECT_NEAR(FreeImage_GetScanLine(cubic.get(), 5)[3 * 20], 20, 1);
}

}  // namespace

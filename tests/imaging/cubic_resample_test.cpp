// The "Bi-Cubic" resampling: sizes both ways, flat colours kept exactly, and
// a thin line kept brighter than FreeImage's Mitchell cubic keeps it.
#include "imaging/cubic_resample.h"

#include <gtest/gtest.h>

#include <algorithm>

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

int Brightest(FIBITMAP* picture) {
  const BYTE* line = FreeImage_GetScanLine(picture, static_cast<int>(FreeImage_GetHeight(picture)) / 2);
  int brightest = 0;
  for (unsigned x = 0; x < FreeImage_GetWidth(picture); ++x) brightest = std::max<int>(brightest, line[3 * x]);
  return brightest;
}

TEST(CubicResample, SizesColoursAndEdges) {
  const Bitmap flat = LinePicture(301, 203, 0, 301);
  for (const auto& [width, height] : {std::pair{100, 67}, std::pair{900, 610}, std::pair{1, 1}}) {
    const Bitmap out = imaging::ResampleBicubic(flat.get(), width, height);
    ASSERT_TRUE(out);
    EXPECT_EQ(FreeImage_GetWidth(out.get()), static_cast<unsigned>(width));
    EXPECT_EQ(FreeImage_GetHeight(out.get()), static_cast<unsigned>(height));
    const BYTE* line = FreeImage_GetScanLine(out.get(), height / 2);
    for (int x = 0; x < width * 3; ++x) ASSERT_EQ(line[x], 230) << width << " at " << x;
  }

  // A line four pixels wide becomes one pixel wide.
  const Bitmap line = LinePicture(800, 40, 400, 404);
  const Bitmap cubic = imaging::ResampleBicubic(line.get(), 200, 10);
  const Bitmap mitchell(FreeImage_Rescale(line.get(), 200, 10, FILTER_BICUBIC));
  ASSERT_TRUE(cubic && mitchell);
  EXPECT_GT(Brightest(cubic.get()), Brightest(mitchell.get()) + 15);
  EXPECT_NEAR(FreeImage_GetScanLine(cubic.get(), 5)[3 * 20], 20, 1);

  const Bitmap grey(FreeImage_ConvertToGreyscale(line.get()));
  EXPECT_FALSE(imaging::ResampleBicubic(grey.get(), 10, 10));  // 24 bits per pixel only
}

}  // namespace

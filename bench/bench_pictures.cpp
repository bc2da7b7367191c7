// The benchmark programs' photographs. The sines go into tables per row,
// column and phase, so that a pixel costs a few additions: a 12-megapixel
// picture is painted in a fraction of its encoding.
#include "bench/bench_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

void PaintPhotograph(FIBITMAP* picture, unsigned seed) {
  const unsigned width = FreeImage_GetWidth(picture), height = FreeImage_GetHeight(picture);
  // The tables are filled once: per column and per row a light and a block index, and one period
  // of a sine in 1024 steps. The inner loop then only indexes and adds.
  std::vector<int> columnLight(width), rowLight(height), columnBlock(width), rowBlock(height), wave(1024);
  // The seed sets the size of the object blocks; for example, seed 5 gives blocks of 155 x 125
  // pixels.
  const unsigned blockWidth = 150 + seed % 200, blockHeight = 120 + seed % 170;
  for (unsigned x = 0; x < width; ++x) {
    columnLight[x] = static_cast<int>(128 + 127 * std::sin((x + 300.0 * seed) / (width / 4.0)));
    columnBlock[x] = static_cast<int>(x / blockWidth);
  }
  for (unsigned y = 0; y < height; ++y) {
    rowLight[y] = static_cast<int>(128 + 127 * std::cos(y / (height / 3.0) + seed));
    rowBlock[y] = static_cast<int>(y / blockHeight);
  }
  for (int k = 0; k < 1024; ++k) wave[k] = static_cast<int>(18 * std::sin(k * 2 * M_PI / 1024));
  std::uint32_t noise = 2463534242u + seed * 7919u;
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(picture, y);
    for (unsigned x = 0; x < width; ++x) {
      // The shift-and-xor step advances the grain generator once per pixel, so the grain never
      // repeats along a row.
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      // columnLight and rowLight lie in 1..255, so their product shifted by 8 lies in 0..254 (255
      // * 255 >> 8 = 254).
      const int light = columnLight[x] * rowLight[y] >> 8;
      // & 1023 wraps the unsigned index into the table. The second wave runs faster at a third of
      // the height, and its slope changes with seed % 3.
      const int texture = wave[(x * 5 + y * 3) & 1023] + wave[(x * 37 + y * 11 * (1 + seed % 3)) & 1023] / 3;
      // A block is an object when column block + row block + seed is a multiple of 5, so every
      // fifth block along a row, in diagonal bands.
      const bool object = (columnBlock[x] + rowBlock[y] + static_cast<int>(seed)) % 5 == 0;
      // noise & 15 minus 8 gives grain in -8..7.
      const int base = 50 + light * 3 / 5 + texture + static_cast<int>(noise & 15) - 8;
      // Objects are redder and, below, less blue. Each channel is clamped because base plus
      // texture and grain can leave 0..255.
      line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(std::clamp(base + (object ? 45 : 0), 0, 255));
      line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(std::clamp(base * 9 / 10 + texture / 2, 0, 255));
      line[x * 3 + FI_RGBA_BLUE] =
          static_cast<BYTE>(std::clamp(base * 7 / 10 - (object ? 35 : 0) + rowLight[y] / 8, 0, 255));
    }
  }
}

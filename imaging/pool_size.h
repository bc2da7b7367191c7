// How many picture workers run at once and how much memory each may use. The
// limit of each is sized from the machine's memory so that all workers
// together stay under about half of it; where that share would not hold the
// largest picture of the run, fewer workers run instead.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/source_image.h"

namespace imaging {

// What a worker needs for a picture of `pixels`: two 32-bit copies (a turned
// picture is made beside its source) and the program itself.
constexpr std::int64_t PictureMegabytes(std::int64_t pixels) { return (pixels * 4 * 2 >> 20) + 128; }
// ... and for the largest picture it accepts.
inline constexpr std::int64_t kLargestPictureMegabytes = PictureMegabytes(kMaxSourcePixels);

struct PoolLimits {
  std::string program;             // the worker executable
  int workers = 0;                 // 0: one per processor core, as memory allows
  std::int64_t memoryMegabytes = 0;  // per worker; 0: sized from the machine (pool_size.h)
  // The pixels of the largest picture to convert, as its header declares;
  // 0 when not known, which counts as the largest the program accepts.
  std::int64_t largestPicturePixels = 0;
  int secondsPerPicture = 60;      // processor time; the wall clock allows four times as much
};

struct PoolSize {
  int workers = 1;
  std::int64_t memoryMegabytes = 0;  // the limit of each worker
  bool operator==(const PoolSize&) const = default;
};

// For a machine with `machineMegabytes` of memory (0: unknown) and `cores`
// processors, when `requestedWorkers` are asked for (0: one per core): at
// least one worker, and each gets at least `neededMegabytes`, what the
// largest picture to convert needs.
PoolSize SizePool(std::int64_t machineMegabytes, int requestedWorkers, int cores,
                  std::int64_t neededMegabytes = kLargestPictureMegabytes);

// This machine's processors (its memory: platform::MachineMegabytes).
int ProcessorCores();

}  // namespace imaging

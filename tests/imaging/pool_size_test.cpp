// The size of the pool of picture workers: all workers together stay under
// about half of the machine's memory, each can hold the largest picture of the
// run, and fewer workers run where both cannot be had.
#include <gtest/gtest.h>

#include "imaging/pool_size.h"

namespace {

using imaging::kLargestPictureMegabytes;
using imaging::PoolSize;
using imaging::SizePool;

TEST(PoolSize, SharesHalfTheMemoryWithoutStarvingAWorker) {
  const struct {
    std::int64_t machine;
    int requested, cores;
    PoolSize expected;
    std::int64_t needed = kLargestPictureMegabytes;  // the run's largest picture
  } cases[] = {
      {24 * 1024, 0, 2, {2, 6144}},                    // this kind of machine: a core each, half the memory shared
      {64 * 1024, 0, 8, {8, 4096}},                    // plenty for every core
      {16 * 1024, 0, 8, {3, 2730}},                    // memory for three of eight cores
      {8 * 1024, 0, 8, {1, 4096}},                     // one worker rather than eight starved ones
      {2 * 1024, 0, 4, {1, kLargestPictureMegabytes}}, // too small for even one: it still gets what it needs
      {24 * 1024, 3, 2, {3, 4096}},                    // --jobs 3 as asked
      {24 * 1024, 16, 2, {5, 2457}},                   // --jobs 16 cut to what fits
      {0, 0, 4, {4, kLargestPictureMegabytes}},        // memory unknown: the need of each
      {0, 0, 0, {1, kLargestPictureMegabytes}},        // nothing known at all
      // Photos of 24 megapixels: a small machine still runs a worker on every core.
      {8 * 1024, 0, 8, {8, 512}, imaging::PictureMegabytes(6000 * 4000)},
      {4 * 1024, 0, 8, {6, 341}, imaging::PictureMegabytes(6000 * 4000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.machine << " MB, " << c.requested << " requested, " << c.cores << " cores");
    const PoolSize size = SizePool(c.machine, c.requested, c.cores, c.needed);
    EXPECT_EQ(size.workers, c.expected.workers);
    EXPECT_EQ(size.memoryMegabytes, c.expected.memoryMegabytes);
    EXPECT_GE(size.memoryMegabytes, c.needed);
    if (size.workers > 1 && c.machine > 0) {
      EXPECT_LE(size.workers * size.memoryMegabytes, c.machine / 2);
    }
  }
}

TEST(PoolSize, ThisMachineIsMeasured) {
  EXPECT_GE(imaging::ProcessorCores(), 1);
}

}  // namespace

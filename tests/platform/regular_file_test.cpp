// Random reads from a regular file, and the refusal to open anything else.
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Read clamps the length at the file's end: offset 6 with length 100 gives "6789". An offset at or
// past the end (10 or 1000) gives "", and so does length 0.
TEST(RegularFile, ReadsAnyRangeCutAtTheEnd) {
  TempDir dir;
  WriteBytes(dir / "f", "0123456789");
  const platform::RegularFile file(dir / "f");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10u);
  const struct {
    std::uint64_t offset;
    std::size_t length;
    const char* expected;
  } cases[] = {{0, 4, "0123"}, {6, 100, "6789"}, {9, 1, "9"}, {10, 1, ""}, {1000, 5, ""}, {3, 0, ""}};
  for (const auto& c : cases) EXPECT_EQ(file.Read(c.offset, c.length), c.expected) << c.offset << "+" << c.length;
}

// A folder, a FIFO or a device is refused with Error() left at 0. Only a failed open, such as for
// a missing file, reports its errno, here ENOENT. A refused file reads as empty.
TEST(RegularFile, OpensNothingElse) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // opening it for reading would wait for a writer
  const struct {
    std::string path;
    int error;
  } cases[] = {{dir.path(), 0}, {dir / "fifo", 0}, {"/dev/null", 0}, {dir / "missing", ENOENT}};
  for (const auto& c : cases) {
    const platform::RegularFile file(c.path);
    EXPECT_FALSE(file.IsOpen()) << c.path;
    EXPECT_EQ(file.Error(), c.error) << c.path;
    EXPECT_EQ(file.Read(0, 10), "") << c.path;
  }
}

}  // namespace

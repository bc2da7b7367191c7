// Reads on descriptors: up to a limit, without waiting, and waiting for input
// on several at once, over pipes made by the same layer.
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "support/test_support.h"

namespace {

using platform::Pipe;
using testing_support::TempDir;
using testing_support::WriteBytes;

// ReadAvailable has three outcomes: nullopt when nothing has arrived yet, the byte count when data
// is there, and 0 once the writer is closed.
TEST(FileDescriptor, ReadAvailableTellsNothingYetFromTheEnd) {
  Pipe pipe;
  ASSERT_TRUE(platform::OpenPipe(pipe));
  char buffer[8];
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), std::nullopt) << "nothing yet";
  ASSERT_EQ(platform::WriteAll(pipe.writeEnd.get(), "hello, world"), 0);
  // Reads stop at the buffer size: the 12 bytes written come back as 8 and then 4.
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), 8u);
  EXPECT_EQ(std::string(buffer, 8), "hello, w");
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), 4u);
  pipe.writeEnd.Close();
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), 0u) << "the end";
}

TEST(FileDescriptor, ReadUpToStopsAtTheLimitOrTheEnd) {
  TempDir dir;
  // ReadUpTo appends to what the string already holds and returns 0 or an errno value. The cases
  // cover a limit below the file size, equal to it, above it (it stops at the end) and zero (it
  // reads nothing).
  const std::string written(200000, 'x');  // several reads' worth
  WriteBytes(dir / "f", written);
  const struct {
    std::size_t limit;
    std::size_t expected;
  } cases[] = {{10, 10}, {written.size(), written.size()}, {written.size() + 1, written.size()}, {0, 0}};
  for (const auto& c : cases) {
    const platform::FileDescriptor file(::open((dir / "f").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(file);
    std::string bytes = "kept:";
    EXPECT_EQ(platform::ReadUpTo(file.get(), c.limit, bytes), 0) << c.limit;
    EXPECT_EQ(bytes, "kept:" + written.substr(0, c.expected)) << c.limit;
  }
  // Reading a folder fails with EISDIR and appends nothing.
  const platform::FileDescriptor folder(::open(dir.path().c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  EXPECT_EQ(platform::ReadUpTo(folder.get(), 10, bytes), EISDIR);
  EXPECT_EQ(bytes, "");
}

TEST(FileDescriptor, WaitForInputSaysWhichHaveSomething) {
  Pipe quiet, talking, ended;
  ASSERT_TRUE(platform::OpenPipe(quiet) && platform::OpenPipe(talking) && platform::OpenPipe(ended));
  ASSERT_EQ(platform::WriteAll(talking.writeEnd.get(), "x"), 0);
  ended.writeEnd.Close();
  // The result is parallel to the list. An entry of -1 never has input, and a pipe whose writer is
  // closed counts as having input, since its end can be read.
  const std::vector<int> fds{quiet.readEnd.get(), talking.readEnd.get(), -1, ended.readEnd.get()};
  EXPECT_EQ(platform::WaitForInput(fds, 1000), (std::vector<bool>{false, true, false, true}));

  // When nothing is ready, the call waits out its timeout; the 45 ms bound allows for clock slack
  // against the 50 ms asked.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::WaitForInput({quiet.readEnd.get(), -1}, 50), (std::vector<bool>{false, false}));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45)) << "waited its time";
}

TEST(FileDescriptor, OwnerClosesOnceAndHandsOver) {
  Pipe pipe;
  ASSERT_TRUE(platform::OpenPipe(pipe));
  const int fd = pipe.writeEnd.get();
  // Moving empties the source, and the new owner holds the same descriptor number.
  platform::FileDescriptor moved(std::move(pipe.writeEnd));
  EXPECT_FALSE(pipe.writeEnd);
  EXPECT_EQ(moved.get(), fd);
  EXPECT_EQ(moved.Close(), 0);
  // A second Close still returns 0.
  EXPECT_EQ(moved.Close(), 0) << "closing twice is harmless";
  char byte;
  // With its only write end closed, the pipe reads as ended.
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), &byte, 1), 0u) << "the writer is gone";
}

}  // namespace

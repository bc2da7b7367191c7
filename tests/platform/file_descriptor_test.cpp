// Reads that do not wait, and waiting for input on several descriptors, over
// a pipe made by the same layer.
#include "platform/file_descriptor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using platform::Pipe;

TEST(FileDescriptor, ReadAvailableTellsNothingYetFromTheEnd) {
  Pipe pipe;
  ASSERT_TRUE(platform::OpenPipe(pipe));
  char buffer[8];
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), std::nullopt) << "nothing yet";
  ASSERT_EQ(platform::WriteAll(pipe.writeEnd.get(), "hello, world"), 0);
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), 8u);
  EXPECT_EQ(std::string(buffer, 8), "hello, w");
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), 4u);
  pipe.writeEnd.Close();
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), buffer, sizeof buffer), 0u) << "the end";
}

TEST(FileDescriptor, WaitForInputSaysWhichHaveSomething) {
  Pipe quiet, talking, ended;
  ASSERT_TRUE(platform::OpenPipe(quiet) && platform::OpenPipe(talking) && platform::OpenPipe(ended));
  ASSERT_EQ(platform::WriteAll(talking.writeEnd.get(), "x"), 0);
  ended.writeEnd.Close();
  const std::vector<int> fds{quiet.readEnd.get(), talking.readEnd.get(), -1, ended.readEnd.get()};
  EXPECT_EQ(platform::WaitForInput(fds, 1000), (std::vector<bool>{false, true, false, true}));

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::WaitForInput({quiet.readEnd.get(), -1}, 50), (std::vector<bool>{false, false}));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45)) << "waited its time";
}

TEST(FileDescriptor, OwnerClosesOnceAndHandsOver) {
  Pipe pipe;
  ASSERT_TRUE(platform::OpenPipe(pipe));
  const int fd = pipe.writeEnd.get();
  platform::FileDescriptor moved(std::move(pipe.writeEnd));
  EXPECT_FALSE(pipe.writeEnd);
  EXPECT_EQ(moved.get(), fd);
  EXPECT_EQ(moved.Close(), 0);
  EXPECT_EQ(moved.Close(), 0) << "closing twice is harmless";
  char byte;
  EXPECT_EQ(platform::ReadAvailable(pipe.readEnd.get(), &byte, 1), 0u) << "the writer is gone";
}

}  // namespace

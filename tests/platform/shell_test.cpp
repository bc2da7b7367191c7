/*
 * Runs real programs through StartDetached and watches what they leave on disk. Arguments reach
 * the program as given, and the call returns before the child finishes. The first test therefore
 * polls for the output file, up to 100 times at 50 ms each.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;

TEST(Shell, StartsProgramWithArgumentsVerbatimAndDoesNotWait) {
  TempDir dir;
  const std::string target = dir / "out.txt";
  // Shell characters in an argument reach the program untouched: no shell is involved.
  platform::StartDetached({"/bin/sh", "-c", "sleep 0.2; printf '%s' \"$1\" > \"$2\"", "sh",
                           "a b; $(rm -rf /) 'q'", target});
  EXPECT_FALSE(std::filesystem::exists(target));
  for (int i = 0; i < 100 && ReadBytes(target).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadBytes(target), "a b; $(rm -rf /) 'q'");
}

TEST(Shell, MissingProgramIsIgnored) {
  platform::StartDetached({"/nonexistent/program"});
  platform::StartDetached({});
}

// The folder lock: one holder at a time, also within one process, released
// with its holder; a folder that is not there cannot be locked.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folder_lock.h"
#include "support/test_support.h"

using platform::FolderLock;

namespace {

TEST(FolderLock, OneHolderAtATimeAndReleasedWithIt) {
  testing_support::TempDir dir;
  const std::string folder = dir / "out";
  std::filesystem::create_directories(folder);
  {
    FolderLock first;
    ASSERT_EQ(first.TryLock(folder), FolderLock::Result::Locked);
    FolderLock second;
    EXPECT_EQ(second.TryLock(folder), FolderLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    FolderLock moved = std::move(first);
    EXPECT_EQ(second.TryLock(folder), FolderLock::Result::HeldElsewhere) << "moving keeps the lock";
  }
  FolderLock again;
  EXPECT_EQ(again.TryLock(folder), FolderLock::Result::Locked);
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no lock file among the outputs";
}

TEST(FolderLock, AFolderThatIsNotThereFails) {
  testing_support::TempDir dir;
  FolderLock lock;
  EXPECT_EQ(lock.TryLock(dir / "missing"), FolderLock::Result::Failed);
  testing_support::WriteBytes(dir / "file", "x");
  EXPECT_EQ(lock.TryLock(dir / "file"), FolderLock::Result::Failed);
  EXPECT_FALSE(lock.Held());
}

}  // namespace

/*
 * Tests TemporaryFile, which hands a writer a temporary path for a final name. Commit moves the
 * file into place. Destroying it without Commit removes it and keeps any old file.
 * RemoveTemporaryFilesNow deletes files still in progress. Entry counts show that nothing stray
 * stays in the folder.
 */
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(TemporaryFile, CommittedFileTakesItsFinalName) {
  TempDir dir;
  {
    platform::TemporaryFile file(dir / "a.jpg");
    WriteBytes(file.path(), "done");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(ReadBytes(dir / "a.jpg"), "done");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TemporaryFile, AbandonedFileLeavesNothingAndKeepsTheOldOne) {
  TempDir dir;
  WriteBytes(dir / "a.jpg", "old");
  {
    platform::TemporaryFile file(dir / "a.jpg");
    WriteBytes(file.path(), "half");
  }
  EXPECT_EQ(ReadBytes(dir / "a.jpg"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TemporaryFile, SignalCleanUpRemovesFilesInProgress) {
  TempDir dir;
  platform::TemporaryFile file(dir / "b.png");
  WriteBytes(file.path(), "half");
  platform::RemoveTemporaryFilesNow();
  EXPECT_FALSE(std::filesystem::exists(file.path()));
}

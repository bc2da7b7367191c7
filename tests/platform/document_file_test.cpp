// Reading a user's file whole: only a regular file of at most the size asked,
// with the reason of every refusal; writing one replaces it whole.
#include "platform/document_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

using Problem = platform::DocumentRead::Problem;

TEST(DocumentFile, ReadsOnlyARegularFileOfTheSizeAsked) {
  TempDir dir;
  WriteBytes(dir / "ten", "0123456789");
  WriteBytes(dir / "empty", "");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // must not wait for a writer
  const struct {
    std::string path;
    std::uint64_t maxBytes;
    Problem problem;
    int error;
    std::string bytes;
  } cases[] = {
      {dir / "ten", 10, Problem::None, 0, "0123456789"},
      {dir / "ten", 9, Problem::TooLarge, 0, ""},
      {dir / "empty", 10, Problem::None, 0, ""},
      {dir / "missing", 10, Problem::Missing, ENOENT, ""},
      {dir / "ten/inside", 10, Problem::Unreadable, ENOTDIR, ""},
      {dir.path(), 10, Problem::Folder, 0, ""},
      {dir / "fifo", 10, Problem::NotRegularFile, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " at most " + std::to_string(c.maxBytes));
    const platform::DocumentRead read = platform::ReadDocument(c.path, c.maxBytes);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.bytes, c.bytes);
  }
}

TEST(DocumentFile, WriteReplacesTheWholeFile) {
  TempDir dir;
  WriteBytes(dir / "p.galvora", "an older and longer text");
  EXPECT_EQ(platform::WriteDocument(dir / "p.galvora", "new"), 0);
  EXPECT_EQ(ReadBytes(dir / "p.galvora"), "new");
  EXPECT_EQ(platform::WriteDocument(dir / "missing/p.galvora", "new"), ENOENT);
}

}  // namespace

/*
 * ReadTextFile turns each CRLF pair into LF and leaves a lone CR, NUL and non-UTF-8 bytes alone.
 * WriteTextFile does the reverse, so written text reads back unchanged. Missing files and folders
 * read as nothing, and a failed write leaves no file.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(TextFile, ReadTurnsCrLfIntoLfAndKeepsOtherBytes) {
  TempDir dir;
  // The explicit length 13 keeps the embedded NUL and the byte after it in the string.
  WriteBytes(dir / "a.html", std::string("a\r\nb\rc\n\r\n\xfc\0z", 13));
  EXPECT_EQ(platform::ReadTextFile(dir / "a.html"), std::string("a\nb\rc\n\n\xfc\0z", 11));
}

TEST(TextFile, WriteTurnsLfIntoCrLfAndRoundTrips) {
  TempDir dir;
  const std::string text = "<p>\nÄrger\n\n</p>";
  ASSERT_TRUE(platform::WriteTextFile(dir / "p.htm", text));
  EXPECT_EQ(ReadBytes(dir / "p.htm"), "<p>\r\nÄrger\r\n\r\n</p>");
  EXPECT_EQ(platform::ReadTextFile(dir / "p.htm"), text);
}

TEST(TextFile, MissingFileOrFolderIsNotRead) {
  TempDir dir;
  EXPECT_FALSE(platform::ReadTextFile(dir / "missing.html"));
  EXPECT_FALSE(platform::ReadTextFile(dir.path()));
}

TEST(TextFile, FailedWriteLeavesNoFile) {
  TempDir dir;
  EXPECT_FALSE(platform::WriteTextFile(dir / "no/such/folder/p.htm", "x"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

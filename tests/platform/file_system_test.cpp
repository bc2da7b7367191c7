/*
 * Checks the platform file helpers against real files in a fresh temporary folder per test, so
 * each result reflects what actually lands on disk. Files are made with WriteBytes and inspected
 * with ReadBytes or std::filesystem. Temporary names from TemporaryNameFor are tied to a target
 * and to a process id, and both RemoveTemporaryFilesLeftBy and TemporaryNameTarget rely on that
 * shape. Failed writes and copies are also checked for the errno they leave behind.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Reduces listing entries to their names, so a whole listing and its order can be compared in one
// EXPECT_EQ.
std::vector<std::string> Names(const std::vector<platform::FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

// Creating a folder that already exists counts as success. "a/b" fails because its parent "a" does
// not exist and only one level is made. A regular file of the same name also fails.
TEST(FileSystem, CreateFolderMakesOneLevelAndAcceptsExisting) {
  TempDir dir;
  EXPECT_TRUE(platform::CreateFolder(dir / "out"));
  EXPECT_TRUE(platform::CreateFolder(dir / "out"));
  EXPECT_FALSE(platform::CreateFolder(dir / "a/b"));
  WriteBytes(dir / "file", "x");
  EXPECT_FALSE(platform::CreateFolder(dir / "file"));
}

// The copy replaces the target's whole content, so "old" becomes "new bytes". A copy from a
// missing source fails and must not leave an empty target behind.
TEST(FileSystem, CopyReplacesTarget) {
  TempDir dir;
  WriteBytes(dir / "from", "new bytes");
  WriteBytes(dir / "to", "old");
  EXPECT_TRUE(platform::CopyFileReplacing(dir / "from", dir / "to"));
  EXPECT_EQ(ReadBytes(dir / "to"), "new bytes");
  EXPECT_FALSE(platform::CopyFileReplacing(dir / "missing", dir / "to2"));
  EXPECT_FALSE(std::filesystem::exists(dir / "to2"));
}

// "*" matches any run of characters, including none, and "?" matches exactly one. The whole name
// must match, so "a.gif.bak" fails "*.gif", and "*.*" needs a dot that "noext" lacks. Letter case
// is ignored on both sides.
TEST(FileSystem, WildcardMatchesCaseInsensitively) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*.config", "1001.config", true}, {"*.CONFIG", "1001.config", true},
      {"*.gif", "a.gif.bak", false},     {"????.config", "1001.config", true},
      {"????.config", "10011.config", false}, {"*", "", true},
      {"a*b*c", "aXbYbZc", true},        {"a*b*c", "aXbYbZ", false},
      {"*.*", "noext", false}};
  for (const auto& [pattern, name, expected] : cases)
    EXPECT_EQ(platform::WildcardMatch(pattern, name), expected) << pattern << " " << name;
}

// Sorting ignores case, giving A.GIF, a2.gif, b.gif, Z.gif. "c.txt" is filtered out, while the
// folder "Z.gif" matches the pattern and is listed with isFolder set. A missing folder yields an
// empty list, not an error.
TEST(FileSystem, ListingIsFilteredAndSortedIgnoringCase) {
  TempDir dir;
  for (const char* name : {"b.gif", "A.GIF", "c.txt", "a2.gif"}) WriteBytes(dir / name, "12345");
  platform::CreateFolder(dir / "Z.gif");
  const auto entries = platform::ListFolder(dir.path(), "*.gif");
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"A.GIF", "a2.gif", "b.gif", "Z.gif"}));
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_TRUE(entries[3].isFolder);
  EXPECT_TRUE(platform::ListFolder(dir / "missing/", "*").empty());
}

// Both a missing path and a folder give an empty result, so a value here also means the path is a
// regular file.
TEST(FileSystem, FileSizeOnlyForFiles) {
  TempDir dir;
  WriteBytes(dir / "f", std::string(1234, 'x'));
  EXPECT_EQ(platform::FileSize(dir / "f"), 1234u);
  EXPECT_FALSE(platform::FileSize(dir / "missing"));
  EXPECT_FALSE(platform::FileSize(dir.path()));
}

TEST(FileSystem, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  WriteBytes(dir / "page.htm", "old");
  ASSERT_TRUE(platform::WriteFileAtomically(dir / "page.htm", "new"));
  EXPECT_EQ(ReadBytes(dir / "page.htm"), "new");
  // A listing with "*" that holds only page.htm shows that no temporary file from the write was
  // left.
  EXPECT_EQ(Names(platform::ListFolder(dir.path(), "*")), std::vector<std::string>{"page.htm"});
}

// A slash is added only when the string does not already end in one. "" stays empty, and "a//"
// keeps both slashes because nothing is collapsed.
TEST(FileSystem, WithTrailingSlashEndsAFolderInOneSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/a", "/home/a/"}, {"/home/a/", "/home/a/"}, {"a", "a/"},
      {"/", "/"},              {"", ""},                 {"a//", "a//"},
  };
  for (const auto& [folder, expected] : cases) EXPECT_EQ(platform::WithTrailingSlash(folder), expected) << folder;
}

// The fixture covers each FileKind: a regular file, a folder, a FIFO and a symlink. The link is
// followed, so it shares the identity of "f", while the other file "g" does not. Errors come back
// as errno values in .error: ENOENT for a missing name, and ENOTDIR when a regular file stands in
// the path as a folder.
TEST(FileSystem, FactsTellKindSizeAndIdentity) {
  TempDir dir;
  WriteBytes(dir / "f", std::string(1234, 'x'));
  WriteBytes(dir / "g", "y");
  platform::CreateFolder(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "f", dir / "link");

  const platform::FileFacts file = platform::FileFactsOf(dir / "f");
  EXPECT_EQ(file.error, 0);
  EXPECT_EQ(file.kind, platform::FileKind::Regular);
  EXPECT_EQ(file.size, 1234u);
  EXPECT_EQ(platform::FileFactsOf(dir / "link").identity, file.identity) << "links are followed";
  EXPECT_NE(platform::FileFactsOf(dir / "g").identity, file.identity);
  EXPECT_EQ(platform::FileFactsOf(dir / "sub").kind, platform::FileKind::Folder);
  EXPECT_EQ(platform::FileFactsOf(dir / "fifo").kind, platform::FileKind::Other);
  EXPECT_EQ(platform::FileFactsOf(dir / "missing").error, ENOENT);
  EXPECT_EQ(platform::FileFactsOf(dir / "f/inside").error, ENOTDIR);
}

// Returns 0 for a folder that can be listed, and otherwise the errno that says why.
TEST(FileSystem, FolderListingErrorSaysWhy) {
  TempDir dir;
  WriteBytes(dir / "f", "x");
  EXPECT_EQ(platform::FolderListingError(dir.path()), 0);
  EXPECT_EQ(platform::FolderListingError(dir / "missing"), ENOENT);
  EXPECT_EQ(platform::FolderListingError(dir / "f"), ENOTDIR);
}

TEST(FileSystem, ExecutableMeansThisProcessMayRunIt) {
  TempDir dir;
  WriteBytes(dir / "tool", "#!/bin/sh\n");
  WriteBytes(dir / "data", "x");
  // The mode bits are set explicitly: "tool" gets owner rwx and "data" only rw, so the result
  // depends on permissions, not on content.
  std::filesystem::permissions(dir / "tool", std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir / "data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(platform::IsExecutable(dir / "tool"));
  EXPECT_FALSE(platform::IsExecutable(dir / "data"));
  EXPECT_FALSE(platform::IsExecutable(dir / "missing"));
}

// What a writer that was killed left: only its own temporary files of that
// target go; the target, other targets' and other processes' files stay.
TEST(FileSystem, TemporaryFilesLeftByAProcessAreRemoved) {
  TempDir dir;
  const std::string target = dir / "a.jpg";
  const std::string own = platform::TemporaryNameFor(target);
  // Two names for the same target from this process; both must be removed.
  const std::string ownSecond = platform::TemporaryNameFor(target);
  const std::string otherTarget = platform::TemporaryNameFor(dir / "b.jpg");
  // Same shape as the generated names but with pid+1, so it stands for another process's leftover.
  const std::string otherProcess = dir / (".a.jpg.part-" + std::to_string(::getpid() + 1) + "-0");
  for (const std::string& path : {target, own, ownSecond, otherTarget, otherProcess}) WriteBytes(path, "x");
  platform::RemoveTemporaryFilesLeftBy(target, ::getpid());
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_FALSE(std::filesystem::exists(ownSecond));
  for (const std::string& path : {target, otherTarget, otherProcess}) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  platform::RemoveTemporaryFilesLeftBy(dir / "missing/a.jpg", ::getpid());  // no folder: nothing to do
}

// Only the leading dot and the last ".part-<digits>-<digits>" are removed, so an inner ".part-1-2"
// stays part of the target. Names with no dot, a missing number, non-digits or an empty target
// yield nothing.
TEST(FileSystem, TemporaryNamesLeadBackToTheirTarget) {
  EXPECT_EQ(platform::TemporaryNameTarget(".a.jpg.part-12-3"), "a.jpg");
  EXPECT_EQ(platform::TemporaryNameTarget(".x.part-1-2.part-12-3"), "x.part-1-2");
  // Round trip: a generated temporary's file name, space included, leads back to "b c.htm".
  const std::string name = std::filesystem::path(platform::TemporaryNameFor("/out/b c.htm")).filename().string();
  EXPECT_EQ(platform::TemporaryNameTarget(name), "b c.htm");
  for (const char* other : {"a.jpg", ".a.jpg", ".a.jpg.part-12", ".a.jpg.part-x-3", ".a.jpg.part-12-", ".part-1-2"}) {
    EXPECT_FALSE(platform::TemporaryNameTarget(other)) << other;
  }
}

// A failed write leaves errno as the step that failed set it, also after the
// temporary file is cleaned up, so that the report can name the system's reason.
TEST(WriteFailures, LeaveTheSystemsReasonInErrno) {
  TempDir dir;
  // "full" is a folder, and it holds "inside", so a file can never take its place: the expected
  // error is EISDIR.
  std::filesystem::create_directories(dir / "full/inside");
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir / "missing/page.htm", ENOENT},
      {dir / "full", EISDIR},
  };
  for (const auto& c : cases) {
    // errno is cleared before each call, so the check proves the call itself set it.
    errno = 0;
    EXPECT_FALSE(platform::WriteFileAtomically(c.path, "text")) << c.path;
    EXPECT_EQ(errno, c.error) << c.path << ": " << std::strerror(errno);
    errno = 0;
    // With a missing source the copy reports ENOENT for that source, whatever is wrong with the
    // target.
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "missing.jpg", c.path)) << c.path;
    EXPECT_EQ(errno, ENOENT) << c.path << ": " << std::strerror(errno);
  }
  // Only "full" remains in the folder, so neither failed write left a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

}  // namespace

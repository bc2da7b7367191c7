/*
 * Tests the INI-style profile reader and writer on files written into a temporary folder.
 * ReadProfileString and ReadProfileInt return the caller's default whenever the file, section or
 * key gives no usable value. WriteProfileString changes or adds only the one key's line and leaves
 * every other byte as it was. ProfileProblem returns one sentence saying why a file was not read,
 * or was read only in part. The parameterised cases pin the parsing rules one at a time.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// One read case: its name (which also names the generated test), the whole file content, the
// section and key to look up, and the expected value. The default passed in is always "DEFAULT".
struct ReadCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsValueAsTheProfileRulesSay) {
  TempDir dir;
  const std::string path = dir / "config.ini";
  WriteBytes(path, GetParam().file);
  EXPECT_EQ(platform::ReadProfileString(path, GetParam().section, GetParam().key, "DEFAULT"),
            GetParam().expected);
}

// The lambda makes each case's name the test's suffix, so the names must be unique and valid
// identifiers. The cases show that only the first of duplicate sections is searched, and that
// unreadable lines are skipped without ending the search.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"plain", "[IPTC]\nTITLE=Urlaub\n", "IPTC", "TITLE", "Urlaub"},
        ReadCase{"sectionAndKeyIgnoreCase", "[iptc]\ntitle=Urlaub\n", "IPTC", "TITLE", "Urlaub"},
        ReadCase{"valueTrimmed", "[A]\n  k  =   v w  \n", "A", "k", "v w"},
        ReadCase{"doubleQuotesRemoved", "[A]\nk=\" v \"\n", "A", "k", " v "},
        ReadCase{"singleQuotesRemoved", "[A]\nk='v'\n", "A", "k", "v"},
        ReadCase{"unmatchedQuotesKept", "[A]\nk=\"v'\n", "A", "k", "\"v'"},
        ReadCase{"crlfLines", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"noFinalNewline", "[A]\nk=v", "A", "k", "v"},
        ReadCase{"missingKey", "[A]\nk=v\n", "A", "other", "DEFAULT"},
        ReadCase{"missingSection", "[A]\nk=v\n", "B", "k", "DEFAULT"},
        ReadCase{"keyOfAnotherSection", "[A]\nk=a\n[B]\nx=b\n", "B", "k", "DEFAULT"},
        ReadCase{"firstOfDuplicateSections", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "1"},
        ReadCase{"emptyValue", "[A]\nk=\n", "A", "k", ""},
        ReadCase{"garbageAndBinary", "\x01\x02 garbage\n[A\n[A]\n\xff\xfe=\x80\nk=ok\n", "A", "k", "ok"},
        ReadCase{"umlauts", "[A]\nk=Grüße\n", "A", "k", "Grüße"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Profile, MissingFileGivesDefaults) {
  TempDir dir;
  EXPECT_EQ(platform::ReadProfileString(dir / "none.ini", "A", "k", "x"), "x");
  EXPECT_EQ(platform::ReadProfileInt(dir / "none.ini", "A", "k", 7), 7);
}

TEST(Profile, ValueIsCutAt259BytesWithoutSplittingACharacter) {
  TempDir dir;
  const std::string path = dir / "c.ini";
  WriteBytes(path, "[A]\nascii=" + std::string(300, 'a') + "\nwide=" + std::string(258, 'a') + "ü\n");
  // 300 'a's are cut to exactly 259 bytes.
  EXPECT_EQ(platform::ReadProfileString(path, "A", "ascii", "").size(), 259u);
  // "ü" is two bytes and would straddle the limit: it is left out whole.
  EXPECT_EQ(platform::ReadProfileString(path, "A", "wide", ""), std::string(258, 'a'));
}

// Only the leading decimal number counts: "12px" gives 12, while text or an empty value give 0
// rather than the default. 99999999999 saturates at 2147483647, the largest int. Only the missing
// key yields the default 9.
TEST(Profile, IntegerIsTheLeadingDecimalNumber) {
  TempDir dir;
  const std::string path = dir / "c.ini";
  WriteBytes(path, "[A]\nplain=42\nunit=12px\nnegative=-5\ntext=abc\nempty=\nhuge=99999999999\n");
  const std::pair<const char*, int> cases[] = {
      {"plain", 42}, {"unit", 12}, {"negative", -5}, {"text", 0}, {"empty", 0}, {"huge", 2147483647}, {"missing", 9}};
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(platform::ReadProfileInt(path, "A", key, 9), expected) << key;
}

// A new file gets LF line ends. A key added to an existing section goes after that section's last
// line, before the next header, so OTHER lands under FOLDER ahead of [IPTC].
TEST(Profile, WriteCreatesFileSectionAndKey) {
  TempDir dir;
  const std::string path = dir / "new.ini";
  ASSERT_TRUE(platform::WriteProfileString(path, "FOLDER", "PROJECT", "/home/u/Bilder/"));
  ASSERT_TRUE(platform::WriteProfileString(path, "IPTC", "TITLE", "T"));
  ASSERT_TRUE(platform::WriteProfileString(path, "FOLDER", "OTHER", "o"));
  EXPECT_EQ(ReadBytes(path), "[FOLDER]\nPROJECT=/home/u/Bilder/\nOTHER=o\n[IPTC]\nTITLE=T\n");
}

// Only the first section matching "IPTC" (ignoring case) is edited. Its "Title = old " line
// becomes "TITLE=new", spelled as the caller gave it, and the later [IPTC] stays untouched. z=2 is
// added after y=1 behind a CRLF, even though the file's last line had no line end.
TEST(Profile, WriteKeepsEveryOtherLineIntact) {
  TempDir dir;
  const std::string path = dir / "c.ini";
  WriteBytes(path, "; comment\r\n[iptc]\r\nTitle = old \r\n\r\n\x01junk\r\n[IPTC]\r\nTITLE=second\r\n[X]\r\ny=1");
  ASSERT_TRUE(platform::WriteProfileString(path, "IPTC", "TITLE", "new"));
  ASSERT_TRUE(platform::WriteProfileString(path, "X", "z", "2"));
  EXPECT_EQ(ReadBytes(path),
            "; comment\r\n[iptc]\r\nTITLE=new\r\n\r\n\x01junk\r\n[IPTC]\r\nTITLE=second\r\n[X]\r\ny=1\r\nz=2");
  EXPECT_EQ(platform::ReadProfileString(path, "iptc", "title", ""), "new");
}

TEST(Profile, FailedWriteChangesNothing) {
  TempDir dir;
  // The parent of the file is a regular file: nothing can be created there.
  WriteBytes(dir / "blocker", "x");
  EXPECT_FALSE(platform::WriteProfileString(dir / "blocker/c.ini", "A", "k", "v"));
  // The blocking file is neither overwritten nor replaced.
  EXPECT_EQ(ReadBytes(dir / "blocker"), "x");
}

// A value holding CR or LF would split into extra lines; the first one would forge an [IPTC]
// section. Every such value is refused, and the file stays byte for byte.
TEST(Profile, ValueWithALineBreakIsRefusedAndTheFileKept) {
  TempDir dir;
  const std::string path = dir / "c.ini";
  WriteBytes(path, "[FOLDER]\nPROJECT=/old/\n[IPTC]\nTITLE=T\n");
  for (const char* value : {"/new/\n[IPTC]\nTITLE=X", "a\rb", "a\r\nb", "\n"}) {
    EXPECT_FALSE(platform::WriteProfileString(path, "FOLDER", "PROJECT", value)) << value;
  }
  EXPECT_EQ(ReadBytes(path), "[FOLDER]\nPROJECT=/old/\n[IPTC]\nTITLE=T\n");
  EXPECT_EQ(platform::ReadProfileString(path, "IPTC", "TITLE", ""), "T");
}

}  // namespace

namespace {

// A settings file that is a FIFO, a link to an endless device or a folder is
// not read (a FIFO would hang the start, /dev/zero fill the memory); the
// caller gets the defaults and one sentence to say why.
TEST(ProfileFiles, OnlyRegularFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir / "zero.ini";
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string folder = dir / "folder.ini";
  std::filesystem::create_directory(folder);
  for (const std::string& path : {fifo, zero, folder}) {
    EXPECT_EQ(platform::ReadProfileString(path, "FOLDER", "PROJECT", "DEFAULT"), "DEFAULT") << path;
    EXPECT_EQ(platform::ReadProfileInt(path, "A", "k", 7), 7) << path;
    EXPECT_EQ(platform::ProfileProblem(path), "not read, it is not a regular file; the defaults apply") << path;
  }
  // A missing file is not a problem: the text is empty and the defaults simply apply.
  EXPECT_EQ(platform::ProfileProblem(dir / "missing.ini"), "");
}

TEST(ProfileFiles, OnlyTheFirstMegabyteIsRead) {
  TempDir dir;
  const std::string path = dir / "big.ini";
  std::string text = "[A]\nfirst=1\n";
  // kProfileSizeLimit semicolons push [B] past the limit, so [B] is never parsed while [A] still
  // is. Rewriting the file small clears the message.
  text += std::string(platform::kProfileSizeLimit, ';') + "\n[B]\nlate=2\n";
  WriteBytes(path, text);
  EXPECT_EQ(platform::ReadProfileString(path, "A", "first", ""), "1");
  EXPECT_EQ(platform::ReadProfileString(path, "B", "late", "none"), "none");
  EXPECT_EQ(platform::ProfileProblem(path), "only its first 1 MB is read");
  WriteBytes(path, "[A]\nfirst=1\n");
  EXPECT_EQ(platform::ProfileProblem(path), "");
}

}  // namespace

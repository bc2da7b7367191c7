// The output writer on its own: what it leaves alone, what it removes at the
// end of a run and what it refuses to vouch for.
#include "model/output_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

class OutputWriterTest : public ::testing::Test {
 protected:
  std::string Folder() { return dir / "out/"; }
  void Begin() { writer.Begin(Folder(), OutputWriter::Mode::Build, false, report); }

  TempDir dir;
  RunReport report;
  OutputWriter writer;
};

TEST_F(OutputWriterTest, AFileWithTheSameBytesIsLeftAlone) {
  fs::create_directories(Folder());
  Begin();
  ASSERT_TRUE(writer.WriteFile(Folder() + "page.htm", "one"));
  writer.End(true);
  const auto written = fs::last_write_time(Folder() + "page.htm");
  fs::last_write_time(Folder() + "page.htm", written - std::chrono::hours(1));

  Begin();
  ASSERT_TRUE(writer.WriteFile(Folder() + "page.htm", "one"));
  EXPECT_EQ(fs::last_write_time(Folder() + "page.htm"), written - std::chrono::hours(1));
  ASSERT_TRUE(writer.WriteFile(Folder() + "page.htm", "two"));
  EXPECT_EQ(ReadBytes(Folder() + "page.htm"), "two");
  writer.End(true);
  EXPECT_TRUE(report.Empty());
}

// Stale files go when they still hold what was written, with the folders they
// leave empty; a stale file the user changed since stays, as do the user's own
// files and the folders this run made.
TEST_F(OutputWriterTest, OnlyStaleFilesThatAreStillOursAreRemoved) {
  fs::create_directories(Folder());
  Begin();
  ASSERT_TRUE(writer.MakeFolder(Folder() + "images"));
  ASSERT_TRUE(writer.MakeFolder(Folder() + "images/Urlaub"));
  ASSERT_TRUE(writer.MakeFolder(Folder() + "images/Alt"));
  for (const char* name : {"images/Urlaub/a.jpg", "images/Alt/b.jpg", "images/c.jpg", "edited.htm", "kept.htm"}) {
    ASSERT_TRUE(writer.WriteFile(Folder() + name, name));
  }
  writer.End(true);
  WriteBytes(Folder() + "mine.txt", "the user's");
  WriteBytes(Folder() + "edited.htm", "changed by the user");

  Begin();
  ASSERT_TRUE(writer.MakeFolder(Folder() + "images"));
  ASSERT_TRUE(writer.MakeFolder(Folder() + "images/Urlaub"));
  ASSERT_TRUE(writer.WriteFile(Folder() + "kept.htm", "kept.htm"));
  writer.End(true);

  EXPECT_FALSE(fs::exists(Folder() + "images/Urlaub/a.jpg"));
  EXPECT_TRUE(fs::is_directory(Folder() + "images/Urlaub"));  // this run's album folder
  EXPECT_FALSE(fs::exists(Folder() + "images/Alt"));
  EXPECT_FALSE(fs::exists(Folder() + "images/c.jpg"));
  EXPECT_EQ(ReadBytes(Folder() + "edited.htm"), "changed by the user");
  EXPECT_EQ(ReadBytes(Folder() + "mine.txt"), "the user's");
  EXPECT_TRUE(fs::exists(Folder() + "kept.htm"));

  // A cancelled run removes nothing.
  Begin();
  writer.End(false);
  EXPECT_TRUE(fs::exists(Folder() + "kept.htm"));
}

TEST_F(OutputWriterTest, APictureWhoseSourceChangedWhileReadIsNotVouchedFor) {
  fs::create_directories(Folder());
  const std::string source = dir / "photo.jpg";
  WriteBytes(source, "before");
  const std::optional<SourceIdentity> before = OutputWriter::IdentityOf(source);
  ASSERT_TRUE(before);
  Begin();
  writer.PicturesPending({Folder() + "a.jpg"});
  WriteBytes(Folder() + "a.jpg", "made");
  WriteBytes(source, "changed while it was read");
  EXPECT_FALSE(writer.RecordMadePicture(Folder() + "a.jpg", *before, 1));
  writer.End(true);
  ASSERT_EQ(report.Entries().size(), 1u);
  EXPECT_NE(report.Entries()[0].reason.find("changed while it was read"), std::string::npos);

  // The next run makes it again rather than keep it.
  std::optional<SourceIdentity> now = OutputWriter::IdentityOf(source);
  Begin();
  EXPECT_EQ(writer.DecidePicture(Folder() + "a.jpg", *now, 1, false).kind, OutputWriter::PictureDecision::Kind::Make);
  writer.End(false);
}

}  // namespace

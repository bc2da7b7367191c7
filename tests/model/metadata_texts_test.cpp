// The metadata texts of the IPTC/JPEG dialog: the caption marker, taking them
// over trimmed, and saving them untrimmed as the defaults of the next start.
#include "model/metadata_texts.h"

#include <gtest/gtest.h>

#include "model/project.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

// Each of LF, CR LF and a lone CR becomes one blank, so "a\r\nb" gives "a b" and not two blanks;
// breaks are neither merged nor trimmed, so "a\n\nb\n" keeps two inner blanks and a trailing one,
// and the two-byte ü passes through unchanged.
TEST(MetadataTexts, LineBreaksBecomeBlanks) {
  const struct {
    std::string text, line;
  } cases[] = {{"a\nb", "a b"}, {"a\r\nb", "a b"}, {"a\rb", "a b"}, {"a\n\nb\n", "a  b "}, {"Jürgen", "Jürgen"}};
  for (const auto& c : cases) EXPECT_EQ(SingleLineText(c.text), c.line) << c.text;
}

// Checking the box replaces whatever was typed with the marker, and unchecking empties the comment
// instead of bringing "typed" back; the marker test compares the whole text, so a leading blank no
// longer counts.
TEST(MetadataTexts, CheckBoxGivesTheMarkerOrNothing) {
  std::string comment = "typed";
  UseImageCaption(comment, true);
  EXPECT_EQ(comment, "<IMAGE>");
  EXPECT_TRUE(TakesImageCaption(comment));
  UseImageCaption(comment, false);
  EXPECT_EQ(comment, "");
  EXPECT_FALSE(TakesImageCaption(" <IMAGE>"));
}

TEST(MetadataTexts, TakenOverTrimmedAndOnOneLine) {
  CProject project;
  project.SetMetadataTexts({"  ", " Feier\nim Garten ", "Jürgen ", "\t© 2026", "<IMAGE>"});
  EXPECT_EQ(project.iptcTitle, "");
  EXPECT_EQ(project.iptcCaption, "Feier im Garten");
  EXPECT_EQ(project.iptcAuthor, "Jürgen");
  EXPECT_EQ(project.iptcCopyright, "© 2026");
  EXPECT_EQ(project.jpegComment, "<IMAGE>");
  EXPECT_EQ(project.CurrentMetadataTexts(), (MetadataTexts{"", "Feier im Garten", "Jürgen", "© 2026", "<IMAGE>"}));
}

TEST(MetadataTexts, DefaultsAreSavedInOrderWithoutTouchingTheProject) {
  TempDir dir;
  CProject project;
  project.iniPath = dir / "config.ini";
  project.iptcTitle = "unchanged";
  // The file holds AUTHOR before CAPTION although the struct holds the caption second, and the
  // author's break becomes a blank.
  ASSERT_TRUE(project.SaveMetadataDefaults(MetadataTexts{"T", "<IMAGE>", "A\nB", "C", "J"}));
  EXPECT_EQ(ReadBytes(project.iniPath),
            "[IPTC]\nTITLE=T\nAUTHOR=A B\nCAPTION=<IMAGE>\nCOPYRIGHT=C\nJPEGCOMMENT=J\n");
  EXPECT_EQ(project.iptcTitle, "unchanged");

  // 300 bytes of umlauts come back cut at a character boundary.
  std::string longText;
  while (longText.size() < 300) longText += "ä";
  // 150 two-byte ä make 300 bytes; read back, the title must fit in 259 bytes, have an even length
  // so that no ä is split, match the start of the saved text and still exceed 250 bytes, for
  // instance 258 bytes or 129 characters.
  ASSERT_TRUE(project.SaveMetadataDefaults(MetadataTexts{longText, "", "", "", ""}));
  project.ReadSettingsFile();
  EXPECT_LE(project.iptcTitle.size(), 259u);
  EXPECT_EQ(project.iptcTitle.size() % 2, 0u);
  EXPECT_EQ(longText.compare(0, project.iptcTitle.size(), project.iptcTitle), 0);
  EXPECT_GT(project.iptcTitle.size(), 250u);
}

TEST(MetadataTexts, UnwritableSettingsFileIsReported) {
  CProject project;
  // Nothing can be created below /proc, so the save has to report the failure through its result.
  project.iniPath = "/proc/no/such/config.ini";
  EXPECT_FALSE(project.SaveMetadataDefaults(MetadataTexts{}));
}

}  // namespace

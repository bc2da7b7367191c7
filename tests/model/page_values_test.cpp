// The rules of the page values: start values, size presets, caption options,
// numeric ranges, colour texts and the create page's project name.
#include "model/page_values.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

// Start values of a freshly built page: every size is 0, index 2 of the filter list names the
// bi-linear entry, and each row's list and edit fields start disabled.
TEST(PageValues, ImageSettingsStartValues) {
  ImageSettingsValues page;
  EXPECT_EQ(page.widthA, 0);
  EXPECT_EQ(page.heightC, 0);
  EXPECT_EQ(page.prefixA, "gvra");
  EXPECT_EQ(page.prefixB, "gvrb");
  EXPECT_EQ(page.prefixC, "gvrc");
  EXPECT_EQ(page.storageFolder, "images");
  EXPECT_EQ(page.filterIndex, 2);
  EXPECT_EQ(kFilterNames[page.filterIndex], "Bi-Linear (gute Ergebnisse, schnell)");
  EXPECT_EQ(page.formatIndex, 0);
  EXPECT_EQ(page.quality, 75);
  EXPECT_EQ(page.watermarkFile, "");
  EXPECT_EQ(page.watermarkPosition, 0);
  EXPECT_EQ(page.watermarkTransparency, 150);
  EXPECT_EQ(page.watermarkSize, 50);
  EXPECT_EQ(page.watermarkOffsetX, 0);
  EXPECT_EQ(page.watermarkOffsetY, 0);
  EXPECT_FALSE(page.rowA.listEnabled);
  EXPECT_FALSE(page.rowB.widthEnabled);
  EXPECT_FALSE(page.formatEnabled);
  EXPECT_EQ(page.sizeRulesText, kNoTemplateRulesText);
}

// Columns start at 1 and rows at 0; each of the six colour and font texts starts as "(Standard)".
TEST(PageValues, ProjectSettingsStartValues) {
  ProjectSettingsValues page;
  EXPECT_EQ(page.columns, 1);
  EXPECT_EQ(page.rows, 0);
  EXPECT_EQ(page.ownPage, "");
  EXPECT_TRUE(page.captionFromIptc);
  EXPECT_TRUE(page.captionFromJpegComment);
  EXPECT_FALSE(page.captionFromExif);
  EXPECT_FALSE(page.captionFromFileName);
  EXPECT_FALSE(page.fadeEffect);
  EXPECT_EQ(page.slideDuration, 5000);
  EXPECT_FALSE(page.noJavaScript);
  EXPECT_TRUE(page.noJavaScriptEnabled);
  // The loop takes pointers so that one check covers all six string members.
  for (const std::string* value : {&page.backgroundColor, &page.borderColor, &page.fontFace,
                                   &page.textColor, &page.linkColor, &page.textSize}) {
    EXPECT_EQ(*value, "(Standard)");
  }
}

// Row A has 20 entries and rows B and C have 21, because only B and C hold "(Orginalbild)",
// spelled as the list spells it; kPresetNoImage and kPresetUser index the first two entries.
TEST(PageValues, PresetListsKeepTheirOrder) {
  ASSERT_EQ(SizePresets(SizeRow::A).size(), 20u);
  ASSERT_EQ(SizePresets(SizeRow::B).size(), 21u);
  ASSERT_EQ(SizePresets(SizeRow::C).size(), 21u);
  EXPECT_EQ(SizePresets(SizeRow::A)[kPresetNoImage], "(Kein Bild)");
  EXPECT_EQ(SizePresets(SizeRow::A)[kPresetUser], "(Benutzer)");
  EXPECT_EQ(SizePresets(SizeRow::A)[2], "40 x 30");
  EXPECT_EQ(SizePresets(SizeRow::B)[kPresetOriginal], "(Orginalbild)");
  EXPECT_EQ(SizePresets(SizeRow::C).back(), "3264 x 2448");
  for (std::string_view entry : SizePresets(SizeRow::A)) EXPECT_NE(entry, "(Orginalbild)");
  // From index 2 on, A's entries equal the B/C entries one place later, so the B/C list is A's
  // list with "(Orginalbild)" put in at index 2.
  for (std::size_t i = 2; i < kSizePresetsA.size(); ++i) {
    EXPECT_EQ(kSizePresetsA[i], kSizePresetsBC[i + 1]);
  }
}

// Each side is read on its own and an unreadable side gives 0: "640x" gives 640 × 0 and "abc x 5"
// gives 0 × 5; leading blanks are skipped, but a capital X does not separate the numbers, so "640
// X 480" gives 0 × 0.
TEST(PageValues, ParsePresetSize) {
  struct Case {
    std::string_view text;
    std::int32_t width, height;
  };
  const Case cases[] = {{"640 x 480", 640, 480}, {"3264 x 2448", 3264, 2448},
                        {"(Benutzer)", 0, 0},    {"", 0, 0},
                        {"640x", 640, 0},        {"  12 x 7", 12, 7},
                        {"640 X 480", 0, 0},     {"abc x 5", 0, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePresetSize(c.text), std::make_pair(c.width, c.height)) << c.text;
  }
}

// In row A, index 2 is "40 x 30", while in rows B and C it is "(Orginalbild)", which sets 9999 ×
// 9999 and locks the edits; "(Kein Bild)" sets 0 × 0 and locks them, and "(Benutzer)" sets 0 × 0
// but leaves them open.
TEST(PageValues, SelectSizePreset) {
  struct Case {
    SizeRow row;
    int index;
    std::int32_t width, height;
    bool editsEnabled;
  };
  const Case cases[] = {
      {SizeRow::A, 10, 640, 480, true},    // "640 x 480"
      {SizeRow::A, 0, 0, 0, false},        // "(Kein Bild)"
      {SizeRow::A, 1, 0, 0, true},         // "(Benutzer)"
      {SizeRow::A, 2, 40, 30, true},       // A has no "(Orginalbild)"
      {SizeRow::B, 2, 9999, 9999, false},  // "(Orginalbild)"
      {SizeRow::B, 12, 800, 600, true},   {SizeRow::C, 2, 9999, 9999, false},
      {SizeRow::C, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    ImageSettingsValues page;
    // The width is set to 123 first, to show that every preset overwrites it, "(Benutzer)"
    // included.
    RowWidth(page, c.row) = 123;
    ASSERT_TRUE(SelectSizePreset(page, c.row, c.index));
    EXPECT_EQ(RowWidth(page, c.row), c.width) << c.index;
    EXPECT_EQ(RowHeight(page, c.row), c.height) << c.index;
    EXPECT_EQ(RowState(page, c.row).widthEnabled, c.editsEnabled) << c.index;
    EXPECT_EQ(RowState(page, c.row).heightEnabled, c.editsEnabled) << c.index;
    EXPECT_EQ(RowState(page, c.row).presetIndex, c.index);
  }
}

// Row A's 20 entries end at index 19, so 20 is refused, while 20 is the last valid index of row B;
// a refusal returns false and leaves row A's width at 77.
TEST(PageValues, SelectSizePresetRefusesAnIndexOutsideTheList) {
  ImageSettingsValues page;
  page.widthA = 77;
  EXPECT_FALSE(SelectSizePreset(page, SizeRow::A, 20));
  EXPECT_FALSE(SelectSizePreset(page, SizeRow::B, -1));
  EXPECT_TRUE(SelectSizePreset(page, SizeRow::B, 20));
  EXPECT_EQ(page.widthA, 77);
}

// Turning on the file-name caption clears the three import options, and turning on EXIF clears the
// file name; IPTC and EXIF can be on together, and turning one off leaves the other alone.
TEST(PageValues, FileNameCaptionExcludesTheImportOptions) {
  ProjectSettingsValues page;
  SwitchCaptionOption(page, CaptionOption::FileName, true);
  EXPECT_TRUE(page.captionFromFileName);
  EXPECT_FALSE(page.captionFromIptc);
  EXPECT_FALSE(page.captionFromJpegComment);
  EXPECT_FALSE(page.captionFromExif);

  SwitchCaptionOption(page, CaptionOption::Exif, true);
  EXPECT_TRUE(page.captionFromExif);
  EXPECT_FALSE(page.captionFromFileName);

  SwitchCaptionOption(page, CaptionOption::Iptc, true);
  EXPECT_TRUE(page.captionFromIptc);
  EXPECT_TRUE(page.captionFromExif);

  SwitchCaptionOption(page, CaptionOption::Exif, false);
  EXPECT_FALSE(page.captionFromExif);
  EXPECT_TRUE(page.captionFromIptc);
}

// The range table is indexed by the field's enum value, each name maps back to its field, and an
// unknown name gives nullopt.
TEST(PageValues, RangeTableMatchesItsFields) {
  for (std::size_t i = 0; i < kNumericRanges.size(); ++i) {
    const NumericRange& range = kNumericRanges[i];
    EXPECT_EQ(static_cast<std::size_t>(range.field), i);
    EXPECT_EQ(FindNumericField(range.name), range.field);
    EXPECT_LE(range.minimum, range.maximum);
  }
  EXPECT_EQ(FindNumericField("noSuchField"), std::nullopt);
}

// CutToRange clamps into [minimum, maximum], and IsInRange holds exactly when nothing was cut; for
// example quality 24 becomes 25, the slide duration 2 becomes 1000, and 5'000'000'000 is beyond
// int32 but is still cut to the table width's 10000 because the typed value is 64-bit.
TEST(PageValues, CutToRange) {
  struct Case {
    NumericField field;
    std::int64_t typed;
    std::int32_t kept;
  };
  const Case cases[] = {
      {NumericField::widthA, 10000, 9999},
      {NumericField::heightC, 9999, 9999},
      {NumericField::widthB, 0, 0},
      {NumericField::quality, 24, 25},
      {NumericField::quality, 101, 100},
      {NumericField::watermarkTransparency, 0, 1},
      {NumericField::watermarkTransparency, 300, 255},
      {NumericField::watermarkSize, 0, 1},
      {NumericField::watermarkSize, 101, 100},
      {NumericField::watermarkOffsetX, 250, 200},
      {NumericField::watermarkOffsetY, 200, 200},
      {NumericField::columns, 0, 1},
      {NumericField::columns, 101, 100},
      {NumericField::rows, 0, 0},
      {NumericField::rows, 101, 100},
      {NumericField::slideDuration, 2, 1000},
      {NumericField::slideDuration, 50002, 50002},
      {NumericField::slideDuration, 120001, 120000},
      {NumericField::tableWidth, 10001, 10000},
      {NumericField::tableBorder, 11, 10},
      {NumericField::cellSpacing, 101, 100},
      {NumericField::cellPadding, 101, 100},
      {NumericField::cellPadding, -5, 0},
      {NumericField::tableWidth, 5'000'000'000, 10000},
  };
  for (const Case& c : cases) {
    // The field's name is copied out only to label failing cases.
    std::string name(RangeOf(c.field).name);
    EXPECT_EQ(CutToRange(c.field, c.typed), c.kept) << name << " " << c.typed;
    EXPECT_EQ(IsInRange(c.field, c.typed), c.typed == c.kept) << name << " " << c.typed;
  }
}

// FieldValue gives a reference into whichever page holds the field: sizes live in the image page,
// while table and slide values live in the project page.
TEST(PageValues, FieldValueReachesThePageMember) {
  ImageSettingsValues image;
  ProjectSettingsValues project;
  FieldValue(image, project, NumericField::heightB) = 480;
  FieldValue(image, project, NumericField::cellPadding) = 7;
  FieldValue(image, project, NumericField::slideDuration) = 9000;
  EXPECT_EQ(image.heightB, 480);
  EXPECT_EQ(project.cellPadding, 7);
  EXPECT_EQ(project.slideDuration, 9000);
}

// One sign and surrounding blanks are accepted; inner blanks, trailing letters, a lone sign and
// "+-" are refused, and so is the 11-digit value, although it would fit the 64-bit result.
TEST(PageValues, ReadIntegerText) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {{"", std::nullopt},
                        {"   ", std::nullopt},
                        {"12", 12},
                        {" 7 ", 7},
                        {"-3", -3},
                        {"+4", 4},
                        {"12a", std::nullopt},
                        {"a", std::nullopt},
                        {"+-1", std::nullopt},
                        {"+", std::nullopt},
                        {"1 2", std::nullopt},
                        {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ReadIntegerText(c.text), c.value) << c.text;
}

// Text counts only as '#' with exactly six characters after leading blanks; each pair is read as
// hex up to its first non-hex character, so "FG" gives 0x0F = 15 and "G0" gives 0, and without a
// preview ColourFromText falls back to a default PageColour.
TEST(PageValues, ColourTexts) {
  struct Case {
    std::string_view text;
    std::optional<PageColour> preview;
  };
  const Case cases[] = {
      {" #ff8000", PageColour{255, 128, 0}},
      {"#FF0000", PageColour{255, 0, 0}},
      {"#FG0010", PageColour{15, 0, 16}},  // a pair ends at its first non-hex character
      {"#G01234", PageColour{0, 18, 52}},
      {"(Standard)", std::nullopt},
      {"", std::nullopt},
      {"#FF00000", std::nullopt},
      {"FF0000", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviewColour(c.text), c.preview) << c.text;
    EXPECT_EQ(ColourFromText(c.text), c.preview.value_or(PageColour{})) << c.text;
  }
  // Each component is written as two upper-case hex digits, so 10 becomes 0A and 171 becomes AB.
  EXPECT_EQ(ColourText({255, 0, 0}), "#FF0000");
  EXPECT_EQ(ColourText({10, 171, 255}), "#0AABFF");
}

// The value comes from the [COLFONTS] section, trimmed, and keys match without regard to case; a
// blank value, a missing key or a missing file all give "(Standard)".
TEST(PageValues, StandardButtonReadsTheTemplate) {
  TempDir dir;
  std::string config = dir / "1001.config";
  WriteBytes(config, "[COLFONTS]\nTEXTCOLOR= #123456 \nLINKCOLOR=   \nTEXTFONT=Verdana\n");
  EXPECT_EQ(StandardValue(config, "TEXTCOLOR"), "#123456");
  EXPECT_EQ(StandardValue(config, "textfont"), "Verdana");
  EXPECT_EQ(StandardValue(config, "LINKCOLOR"), "(Standard)");
  EXPECT_EQ(StandardValue(config, "BORDERCOLOR"), "(Standard)");
  EXPECT_EQ(StandardValue(dir / "missing.config", "TEXTCOLOR"), "(Standard)");
}

TEST(PageValues, ProjectNameTypingRule) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {"a:b", "a_b"},
      {"Urlaub: 2009/Juli?", "Urlaub_ 2009_Juli_"},
      {"\\/:*?\"<>|", "_________"},
      {"Grüße aus Köln", "Grüße aus Köln"},
      {std::string(51, 'x'), std::string(50, 'x')},
  };
  for (const Case& c : cases) {
    CreatePageValues page;
    // The folder is given without a slash and the output folder becomes folder + "/" + name.
    SetProjectFolder(page, "/srv/web");
    OnProjectNameChanged(page, c.typed);
    EXPECT_EQ(page.projectName, c.kept) << c.typed;
    EXPECT_EQ(page.outputFolder, "/srv/web/" + c.kept) << c.typed;
  }
}

TEST(PageValues, ProjectNameLimitCountsCharactersNotBytes) {
  std::string umlauts;
  // 51 two-byte ä make 102 bytes; the cut keeps 50 characters, which are 100 bytes.
  for (int i = 0; i < 51; ++i) umlauts += "ä";
  CreatePageValues page;
  OnProjectNameChanged(page, umlauts);
  EXPECT_EQ(page.projectName, umlauts.substr(0, 100));
}

TEST(PageValues, ProjectFolderEndsWithSlash) {
  CreatePageValues page;
  // The name is set before the folder, and setting the folder still recomputes the output folder;
  // a folder that already ends in '/' gets no second one.
  OnProjectNameChanged(page, "Urlaub");
  SetProjectFolder(page, "/home/anna/Web");
  EXPECT_EQ(page.projectFolder, "/home/anna/Web/");
  EXPECT_EQ(page.outputFolder, "/home/anna/Web/Urlaub");
  SetProjectFolder(page, "/home/anna/Web/");
  EXPECT_EQ(page.projectFolder, "/home/anna/Web/");
}

TEST(PageValues, NewNameIsTheLocalTimeStamp) {
  // The old TZ is saved so it can be restored, and an unset TZ is unset again instead of being set
  // to an empty value.
  const char* oldZone = std::getenv("TZ");
  std::string saved = oldZone ? oldZone : "";
  setenv("TZ", "UTC", 1);
  // tzset makes the local-time conversion use the new TZ; the name is that time's year, month,
  // day, hour, minute and second as digits with no separators, and pinning TZ makes the result
  // fixed.
  tzset();
  EXPECT_EQ(DefaultProjectName(1234567890), "20090213233130");
  CreatePageValues page = MakeCreatePageValues("/data/Projekte", 1234567890);
  EXPECT_EQ(page.projectFolder, "/data/Projekte/");
  EXPECT_EQ(page.projectName, "20090213233130");
  EXPECT_EQ(page.outputFolder, "/data/Projekte/20090213233130");
  if (oldZone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

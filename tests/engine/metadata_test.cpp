// Metadata read from fixtures that exiftool wrote, and metadata written into
// output JPEGs as exiftool reads it back.
#include <gtest/gtest.h>

#include "tests/engine/picture_checks.h"

namespace {

using namespace picture_checks;
using testing_support::WritePicture;

class Metadata : public ::testing::Test, public PipelineProject {
 protected:
  // A JPEG fixture with the tags `exiftoolArguments` gives it.
  std::string Fixture(const std::string& name, const std::string& exiftoolArguments) {
    const std::string path = dir / name;
    WritePicture(path, 64, 48);
    // With empty arguments exiftool is not run at all, which is how `WrittenJson` and the tag-free
    // tests get a plain JPEG with nothing but what `WritePicture` put there.
    if (!exiftoolArguments.empty()) ExiftoolWrite(exiftoolArguments, path);
    return path;
  }

  // Loads the file with FreeImage and passes both the bitmap and its path to `ReadImageMetadata`.
  // The path is needed as well as the bitmap because the file-name caption looks at the file on
  // disk (see FileNameCaptionNeedsTheFileOnDisk).
  CProjectItem Read(const std::string& path) {
    CProjectItem item;
    const Bitmap dib(FreeImage_Load(FIF_JPEG, path.c_str(), 0));
    EXPECT_TRUE(dib) << path;
    // A failed load is already recorded as a failure above. The item is then returned untouched,
    // so later checks fail on empty texts instead of passing a null bitmap on.
    if (dib) project.ReadImageMetadata(dib.get(), path, item);
    return item;
  }

  // Converts a plain JPEG with `caption` and returns exiftool's view of the output.
  std::string WrittenJson(const std::string& caption) {
    // Each call rewrites plain.jpg and out.jpg in the same folder. When a test calls this more
    // than once, as the long-text loop does, it reads only the latest output.
    const std::string source = Fixture("plain.jpg", "");
    const std::string output = dir / "out.jpg";
    EXPECT_TRUE(project.ProcessImage(0, false, false, source, 32, 24, output, caption));
    // Any report entry means the conversion complained, even if it returned true. Printing the
    // report text shows which entry it was.
    EXPECT_TRUE(project.report.Empty()) << ReportText();
    return Exiftool(output);
  }

  // These four switches in `projectSettings` are what `ReadImageMetadata` consults. Per the
  // CaptionSources table, the file name wins when on, then IPTC, then the JPEG comment, then EXIF.
  void SetCaptionSources(bool iptc, bool comment, bool exif, bool fileName) {
    project.projectSettings.captionFromIptc = iptc;
    project.projectSettings.captionFromJpegComment = comment;
    project.projectSettings.captionFromExif = exif;
    project.projectSettings.captionFromFileName = fileName;
  }
};

TEST_F(Metadata, ReadsTheSevenExifTextsAsFreeImageRendersThem) {
  const CProjectItem item = Read(Fixture(
      "exif.jpg", "-ExposureTime=0.008 -FNumber=5.6 -FocalLength=50 -ISO=200 -Make=Canon "
                  "'-Model=Canon EOS 5D' '-ModifyDate=2009:07:15 12:34:56'"));
  // FreeImage renders an exposure of 0.008 s as its reciprocal, 1/0.008 = 125, giving "1/125 sec".
  // The focal length gets one decimal and the f-number an "F" in front.
  EXPECT_EQ(item.exifExposureTime, "1/125 sec");
  EXPECT_EQ(item.exifFNumber, "F5.6");
  EXPECT_EQ(item.exifFocalLength, "50.0 mm");
  EXPECT_EQ(item.exifIsoSpeed, "200");
  EXPECT_EQ(item.exifMake, "Canon");
  EXPECT_EQ(item.exifModel, "Canon EOS 5D");
  EXPECT_EQ(item.exifDateTime, "2009:07:15 12:34:56");
}

// The date falls back from DateTime to the original, then the digitised time.
TEST_F(Metadata, TheDateComesFromTheFirstOfTheThreeTimesThePictureHas) {
  // The first row has ModifyDate and the original, and ModifyDate wins. The second has no
  // ModifyDate, so the original beats CreateDate. The third has only CreateDate, which is then
  // used.
  const struct {
    const char* tags;
    const char* expected;
  } cases[] = {
      {"'-ModifyDate=2009:07:15 12:34:56' '-DateTimeOriginal=2001:01:01 01:01:01'", "2009:07:15 12:34:56"},
      {"'-DateTimeOriginal=2008:06:14 11:22:33' '-CreateDate=2007:05:13 10:20:30'", "2008:06:14 11:22:33"},
      {"'-CreateDate=2007:05:13 10:20:30'", "2007:05:13 10:20:30"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The counter gives each row its own file: date0.jpg, date1.jpg and date2.jpg.
    const CProjectItem item = Read(Fixture("date" + std::to_string(n++) + ".jpg", c.tags));
    EXPECT_EQ(item.exifDateTime, c.expected) << c.tags;
  }
}

TEST_F(Metadata, MissingTagsLeaveEmptyTexts) {
  const CProjectItem item = Read(Fixture("plain.jpg", ""));
  // The project's default switches are in force here. The empty caption therefore also shows that
  // the file name "plain" is not taken by default.
  EXPECT_EQ(item.caption, "");
  EXPECT_EQ(item.exifExposureTime, "");
  EXPECT_EQ(item.exifMake, "");
}

// One row per combination of the four caption switches. `tags` are exiftool arguments and
// `expected` is the caption `ReadImageMetadata` must pick.
struct CaptionCase {
  const char* name;
  bool iptc, comment, exif, fileName;
  const char* tags;
  const char* expected;
};

// Deriving from Metadata gives every row a fresh project and temporary folder.
class CaptionSources : public Metadata, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionSources, PickTheCaption) {
  const CaptionCase& c = GetParam();
  SetCaptionSources(c.iptc, c.comment, c.exif, c.fileName);
  // The fixture is named IMG_0001.JPG, so the FileNameWins row expects "IMG_0001", with the
  // extension dropped.
  EXPECT_EQ(Read(Fixture("IMG_0001.JPG", c.tags)).caption, c.expected);
}

// The rows also show that leading and trailing blanks are trimmed from IPTC and EXIF texts. A
// switched-off source yields an empty caption, not the next source.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptionSources,
    ::testing::Values(
        CaptionCase{"IptcFirst", true, true, true, false,
                    "'-IPTC:Caption-Abstract=  Vom IPTC  ' '-Comment=Vom Kommentar' '-ImageDescription=Von EXIF'",
                    "Vom IPTC"},
        CaptionCase{"BlankIptcCountsAsEmpty", true, true, true, false,
                    "'-IPTC:Caption-Abstract=   ' '-Comment=Vom Kommentar'", "Vom Kommentar"},
        CaptionCase{"IptcSwitchedOff", false, true, true, false, "'-IPTC:Caption-Abstract=Vom IPTC'", ""},
        CaptionCase{"ExifLast", true, true, true, false, "'-ImageDescription= Von EXIF '", "Von EXIF"},
        CaptionCase{"ExifSwitchedOff", true, true, false, false, "'-ImageDescription=Von EXIF'", ""},
        CaptionCase{"FileNameWins", true, true, true, true,
                    "'-IPTC:Caption-Abstract=Vom IPTC' '-Comment=Vom Kommentar'", "IMG_0001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Metadata, ReadsIptcInWindows1252AndInDeclaredUtf8) {
  // exiftool writes IPTC as Windows-1252 unless told otherwise.
  EXPECT_EQ(Read(Fixture("latin.jpg", "'-IPTC:Caption-Abstract=Über den Wolken'")).caption, "Über den Wolken");
  // Characters outside Windows-1252 are read as UTF-8 only because CodedCharacterSet declares it.
  EXPECT_EQ(Read(Fixture("utf8.jpg", "-IPTC:CodedCharacterSet=UTF8 '-IPTC:Caption-Abstract=Łódź – 東京'")).caption,
            "Łódź – 東京");
  EXPECT_EQ(Read(Fixture("comment.jpg", "'-Comment=Grüße'")).caption, "Grüße");
}

// All four sources are on, but the file is removed after loading and before reading. The file-name
// source therefore drops out and IPTC, carried in the loaded bitmap, supplies the caption.
TEST_F(Metadata, FileNameCaptionNeedsTheFileOnDisk) {
  SetCaptionSources(true, true, true, true);
  const std::string path = Fixture("IMG_0002.jpg", "'-IPTC:Caption-Abstract=Vom IPTC'");
  const Bitmap dib(FreeImage_Load(FIF_JPEG, path.c_str(), 0));
  std::filesystem::remove(path);
  CProjectItem item;
  project.ReadImageMetadata(dib.get(), path, item);
  EXPECT_EQ(item.caption, "Vom IPTC");
}

TEST_F(Metadata, WritesTheFiveTextsInTheirDatasets) {
  project.iptcTitle = "Titel";
  project.iptcCaption = "Beschreibung";
  project.iptcAuthor = "Jürgen Müller";
  project.iptcCopyright = "© 2009 Jürgen Müller";
  project.jpegComment = "Ein Kommentar";
  // The caption argument does not appear in the output because `iptcCaption` is not the "<IMAGE>"
  // marker.
  const std::string json = WrittenJson("ignored");
  EXPECT_EQ(JsonValue(json, "IPTC:ObjectName"), "Titel");
  EXPECT_EQ(JsonValue(json, "IPTC:Caption-Abstract"), "Beschreibung");
  EXPECT_EQ(JsonValue(json, "IPTC:By-line"), "Jürgen Müller");
  EXPECT_EQ(JsonValue(json, "IPTC:CopyrightNotice"), "© 2009 Jürgen Müller");
  EXPECT_EQ(JsonValue(json, "IPTC:OriginatingProgram"), CProject::kOriginatingProgram);
  EXPECT_EQ(JsonValue(json, "File:Comment"), "Ein Kommentar");
  // Every text here fits Windows-1252, including ü and ©, so no character set is declared.
  EXPECT_EQ(JsonValue(json, "IPTC:CodedCharacterSet"), std::nullopt);
  EXPECT_EQ(json.find("CatalogSets"), std::string::npos) << json;
  EXPECT_EQ(json.find("Warning"), std::string::npos) << json;
}

// FreeImage drops an IPTC value of 32 KB and fails the whole JPEG past a
// 64 KB block: long texts are cut at a character, and the picture is written.
TEST_F(Metadata, TextsTooLongForOneSegmentAreCutAndThePictureIsWritten) {
  std::string umlauts;
  while (umlauts.size() < 70000) umlauts += "Grüße aus Köln ";
  std::string beyond1252;
  while (beyond1252.size() < 70000) beyond1252 += "€ \xF0\x9F\x98\x80 ";
  // The three captions are about 70000 bytes each. The first is single-byte ASCII; the second has
  // two-byte UTF-8 umlauts; the third mixes the euro sign with an escaped four-byte sequence, so a
  // cut at a byte rather than a character would show up.
  for (const std::string& caption : {std::string(70000, 'x'), umlauts, beyond1252}) {
    // The markers put the 70000-byte caption into both the IPTC caption and the comment, and the
    // title is set to 20000 bytes beside it.
    project.iptcCaption = "<IMAGE>";
    project.jpegComment = "<IMAGE>";
    project.iptcTitle = std::string(20000, 't');
    const std::string json = WrittenJson(caption);
    const std::optional<std::string> written = JsonValue(json, "IPTC:Caption-Abstract");
    ASSERT_TRUE(written.has_value()) << json.substr(0, 400);
    // More than 10000 bytes must survive, so the cut is near the limit rather than dropping the
    // text.
    EXPECT_GT(written->size(), 10000u);
    EXPECT_EQ(caption.compare(0, written->size(), *written), 0) << "a cut keeps the start of the text";
    const std::optional<std::string> comment = JsonValue(json, "File:Comment");
    ASSERT_TRUE(comment.has_value());
    EXPECT_EQ(caption.compare(0, comment->size(), *comment), 0);
    // The 20000-byte title stays below the 32 KB limit and is kept whole, though the caption
    // written next to it is cut.
    EXPECT_EQ(JsonValue(json, "IPTC:ObjectName"), project.iptcTitle) << "a short text is not cut for a long one";
  }
}

TEST_F(Metadata, OnlyTheExactImageMarkerTakesTheCaption) {
  project.iptcCaption = "<IMAGE>";
  project.jpegComment = "<IMAGE>";
  std::string json = WrittenJson("Grüße aus Köln");
  EXPECT_EQ(JsonValue(json, "IPTC:Caption-Abstract"), "Grüße aus Köln");
  EXPECT_EQ(JsonValue(json, "File:Comment"), "Grüße aus Köln");

  // The marker is compared case-sensitively. Any other spelling is written literally, as the
  // expectations below show.
  project.iptcCaption = "<image>";
  project.jpegComment = "<Image>";
  json = WrittenJson("Grüße aus Köln");
  EXPECT_EQ(JsonValue(json, "IPTC:Caption-Abstract"), "<image>");
  EXPECT_EQ(JsonValue(json, "File:Comment"), "<Image>");
}

TEST_F(Metadata, AnEmptyCaptionWritesAnEmptyTag) {
  project.iptcCaption = "<IMAGE>";
  const std::string json = WrittenJson("");
  // An empty caption through the marker still writes the tag, so its value is "" rather than
  // absent.
  EXPECT_EQ(JsonValue(json, "IPTC:Caption-Abstract"), "");
}

TEST_F(Metadata, WithNoTextsOnlyTheProgramIsWritten) {
  const std::string json = WrittenJson("caption");
  // The program and its version, and no address that leads nowhere.
  EXPECT_EQ(JsonValue(json, "IPTC:OriginatingProgram"), "Ostrel Galvora " GALVORA_VERSION);
  const std::vector<std::string> expected{"IPTC:ApplicationRecordVersion", "IPTC:OriginatingProgram"};
  // The IPTC group holds only the record version and the program, and no comment is written.
  EXPECT_EQ(KeysInGroups(json, {"IPTC:"}), expected);
  EXPECT_EQ(JsonValue(json, "File:Comment"), std::nullopt);
}

// Text that Windows-1252 cannot hold is written as UTF-8 and declared so.
TEST_F(Metadata, TextBeyondWindows1252IsDeclaredUtf8) {
  project.iptcCaption = "<IMAGE>";
  project.iptcAuthor = "Jürgen";
  const std::string json = WrittenJson("Łódź – 東京");
  EXPECT_EQ(JsonValue(json, "IPTC:Caption-Abstract"), "Łódź – 東京");
  // Once one text needs UTF-8, the whole record is declared UTF-8. "Jürgen" must then also be
  // stored as UTF-8 to read back correctly.
  EXPECT_EQ(JsonValue(json, "IPTC:By-line"), "Jürgen");
  EXPECT_EQ(JsonValue(json, "IPTC:CodedCharacterSet"), "UTF8");
  EXPECT_EQ(json.find("Warning"), std::string::npos) << json;

  CProjectItem item;
  const Bitmap dib(FreeImage_Load(FIF_JPEG, (dir / "out.jpg").c_str(), 0));
  // Reading the output back closes the loop: the declared UTF-8 caption comes back unchanged
  // through `ReadImageMetadata`.
  project.ReadImageMetadata(dib.get(), dir / "out.jpg", item);
  EXPECT_EQ(item.caption, "Łódź – 東京");
}

TEST_F(Metadata, OutputsCarryNoTagsOfTheSource) {
  const std::string source =
      Fixture("tagged.jpg", "'-IPTC:Keywords=Urlaub' '-Comment=Alt' -Make=Canon -Orientation#=6 '-XMP:Title=Alt'");
  project.iptcTitle = "Neu";
  ASSERT_TRUE(project.ProcessImage(0, false, false, source, 32, 24, dir / "out.jpg", ""));
  const std::string json = Exiftool(dir / "out.jpg");
  EXPECT_EQ(JsonValue(json, "IPTC:ObjectName"), "Neu");
  // Keywords, the comment, Make, Orientation and the XMP title of the source must all be gone.
  // Only the project's own title is written.
  EXPECT_EQ(KeysInGroups(json, {"IFD0:", "ExifIFD:", "XMP", "IPTC:Keywords"}), std::vector<std::string>{}) << json;
  EXPECT_EQ(JsonValue(json, "File:Comment"), std::nullopt);
}

}  // namespace

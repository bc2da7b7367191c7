// Pictures from phones and cameras: HEIC, AVIF, WebP and camera raw files are
// imported and converted like JPEGs (size, orientation, caption, camera
// values); colours are converted from their profiles to sRGB; damaged and
// hostile files of these types are reported. Fixtures are made with Debian's
// own encoders (heif-enc, avifenc, cwebp) and exiftool.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "imaging/bitmap.h"
#include "imaging/nclx_profile.h"
#include "tests/engine/picture_checks.h"

namespace {

using namespace picture_checks;
using testing_support::ReadBytes;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::WriteBytes;

constexpr int kWidth = 64, kHeight = 48;

// Light on the left half, dark on the right: turned upright by the EXIF
// orientation 6 (turn 90 degrees clockwise) the light half is on top.
Bitmap HalfLightPicture() {
  Bitmap picture = SolidPicture(kWidth, kHeight, {40, 40, 40});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth / 2; ++x) SetPixel(picture.get(), x, y, {230, 230, 230});
  }
  return picture;
}

// These EXIF values are written into every fixture built from a camera JPEG. Orientation#=6 sets
// the number itself rather than exiftool's printed name, and the ImageDescription is what the
// tests expect back as the caption.
const char* const kCameraTags =
    "-Orientation#=6 -Make=Galvora '-Model=Test Cam' -FNumber=5.6 -ExposureTime=1/125 -ISO=200 "
    "'-ImageDescription=Am Strand'";

// Stderr is merged into the captured output, so a failing encoder shows its own message beside the
// command.
void RunTool(const std::string& command) {
  int status = -1;
  const std::string output = RunCommand(command + " 2>&1", &status);
  ASSERT_EQ(status, 0) << command << "\n" << output;
}

// A JPEG straight from a camera: orientation 6 and its values in EXIF.
void WriteCameraJpeg(const std::string& path) {
  Save(HalfLightPicture().get(), path, JPEG_QUALITYSUPERB);
  ExiftoolWrite(kCameraTags, path);
}

// The command names its input as IN and its output as OUT. The first occurrence of each is
// replaced by the shell-quoted path of a temporary camera JPEG and of the target, and the
// temporary JPEG is deleted after the encoder runs.
void Encode(const std::string& command, const std::string& path) {
  const std::string jpeg = path + ".jpg";
  WriteCameraJpeg(jpeg);
  std::string line = command;
  line.replace(line.find("IN"), 2, ShellQuote(jpeg));
  line.replace(line.find("OUT"), 3, ShellQuote(path));
  RunTool(line);
  std::remove(jpeg.c_str());
}

void WriteHeic(const std::string& path) { Encode("heif-enc -q 90 IN -o OUT", path); }
void WriteAvif(const std::string& path) { Encode("avifenc -s 10 --min 0 --max 10 IN OUT", path); }
void WriteWebp(const std::string& path) { Encode("cwebp -quiet -q 90 -metadata all IN -o OUT", path); }

// ---- A camera raw file, written by hand as a DNG: the sensor data (red,
// green, green, blue cells), optionally behind the camera's JPEG preview. ----

class TiffWriter {
 public:
  // One directory entry: TIFF tag number, TIFF field type, value count and the already encoded
  // little-endian value bytes.
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::string values;
  };
  // Encodes each value as two little-endian bytes, low byte first; for example, 0x1234 becomes the
  // bytes 0x34, 0x12.
  static std::string Bytes16(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    return out;
  }
  // Encodes each value as two 16-bit halves, low half first, which gives four little-endian bytes.
  static std::string Bytes32(std::initializer_list<std::uint32_t> values) {
    std::string out;
    for (std::uint32_t v : values) out += Bytes16({int(v & 0xFFFF), int(v >> 16)});
    return out;
  }
  // The field type is 3, TIFF's SHORT, and the count is the number of values given.
  static Entry Short(std::uint16_t tag, std::initializer_list<int> v) {
    return {tag, 3, std::uint32_t(v.size()), Bytes16(v)};
  }
  static Entry Long(std::uint16_t tag, std::uint32_t v) { return {tag, 4, 1, Bytes32({v})}; }
  // The field type is 2, TIFF's ASCII, and the count includes the terminating NUL, so "Galvora"
  // has a count of 8.
  static Entry Ascii(std::uint16_t tag, const std::string& text) {
    return {tag, 2, std::uint32_t(text.size() + 1), text + '\0'};
  }

  // Appends `data`, returning its offset.
  std::uint32_t Data(const std::string& data) {
    const auto at = static_cast<std::uint32_t>(out_.size());
    out_ += data;
    // Pads to an even length so that the next block, and every offset handed out after it, starts
    // on a word boundary.
    if (out_.size() % 2) out_ += '\0';
    return at;
  }
  // Appends a directory (tags in rising order), returning its offset.
  std::uint32_t Directory(std::vector<Entry> entries) {
    // TIFF readers expect the entries of a directory sorted by tag.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    for (Entry& e : entries) {
      // Values longer than four bytes cannot sit in the entry. They are appended first and
      // replaced by their file offset; for example, the 72 bytes of the 18-long color matrix
      // become an offset.
      if (e.values.size() > 4) e.values = Bytes32({InFile(Data(e.values))});
      // Values of four bytes or fewer stay inline, padded with zeros to the fixed four-byte field.
      e.values.resize(4, '\0');
    }
    const auto at = static_cast<std::uint32_t>(out_.size());
    // Layout: a 16-bit entry count, then 12 bytes per entry (tag, type, count, value or offset),
    // then a 32-bit zero that marks no following directory.
    out_ += Bytes16({int(entries.size())});
    for (const Entry& e : entries) out_ += Bytes16({e.tag, e.type}) + Bytes32({e.count}) + e.values;
    out_ += Bytes32({0});
    return at;
  }
  // Must be called last, with the offset that Directory returned for the directory readers should
  // open first.
  std::string Finish(std::uint32_t firstDirectory) {
    std::string file = "II*";
    file += '\0';
    // The header is "II*\0", the little-endian TIFF mark. Because out_ starts after these eight
    // bytes, the offset of the first directory is shifted by 8.
    file += Bytes32({firstDirectory + 8});
    return file + out_;
  }
  // Offsets handed out count from the end of the eight header bytes.
  static std::uint32_t InFile(std::uint32_t offset) { return offset + 8; }

 private:
  std::string out_;
};

// Lays out a DNG in two ways. Without a preview, the sensor directory is the first one and carries
// the camera tags. With a preview, the first directory is a JPEG of the same picture and points to
// the sensor directory through SubIFDs (tag 330).
void WriteDng(const std::string& path, bool withPreview) {
  using W = TiffWriter;
  W tiff;
  // The sensor cells: light on the left half, dark on the right.
  std::string cells;
  for (int y = 0; y < kHeight; ++y) {
    // Each cell is a 16-bit sensor value: 50000 in the left half and 3000 in the right, both under
    // the white level of 65535 set below.
    for (int x = 0; x < kWidth; ++x) cells += W::Bytes16({x < kWidth / 2 ? 50000 : 3000});
  }
  // The cell data is appended before any directory so that its offset can be written into
  // StripOffsets (273).
  const std::uint32_t cellsAt = W::InFile(tiff.Data(cells));
  // Photometric 32803 marks CFA sensor data. The 2 x 2 pattern bytes 0,1,1,2 give red, green,
  // green and blue, and 16 bits per sample are stored uncompressed in one strip of all 48 rows.
  std::vector<W::Entry> raw = {
      W::Long(254, 0), W::Long(256, kWidth), W::Long(257, kHeight), W::Short(258, {16}), W::Short(259, {1}),
      W::Short(262, {32803}), W::Long(273, cellsAt), W::Short(277, {1}), W::Long(278, kHeight),
      W::Long(279, static_cast<std::uint32_t>(cells.size())), W::Short(33421, {2, 2}), {33422, 1, 4, std::string("\0\1\1\2", 4)},
      W::Long(50717, 65535),
      // ColorMatrix1: the identity, enough for a picture of grey levels.
      {50721, 10, 9, W::Bytes32({1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1})}};
  const std::vector<W::Entry> camera = {W::Ascii(271, "Galvora"), W::Ascii(272, "Test Cam"), W::Short(274, {6}),
                                        {50706, 1, 4, std::string("\1\4\0\0", 4)},
                                        W::Ascii(50708, "Galvora Test Cam")};
  std::uint32_t first = 0;
  if (!withPreview) {
    raw.insert(raw.end(), camera.begin(), camera.end());
    first = tiff.Directory(raw);
  } else {
    const std::string previewPath = path + ".preview.jpg";
    // Baseline JPEG goes into the preview strip. Its EXIF-free pixels are the upright-needing
    // picture, so the Orientation tag in the directory must still be applied.
    Save(HalfLightPicture().get(), previewPath, JPEG_QUALITYSUPERB | JPEG_BASELINE);
    const std::string jpeg = ReadBytes(previewPath);
    std::remove(previewPath.c_str());
    const std::uint32_t jpegAt = W::InFile(tiff.Data(jpeg));
    // The sensor directory is written before the preview directory because the preview's SubIFDs
    // entry needs its offset.
    const std::uint32_t rawAt = W::InFile(tiff.Directory(raw));
    // NewSubfileType 1 marks a reduced preview. Compression 7 with photometric 6 means a JPEG
    // stored in YCbCr, with three 8-bit samples.
    std::vector<W::Entry> preview = {
        W::Long(254, 1), W::Long(256, kWidth), W::Long(257, kHeight), W::Short(258, {8, 8, 8}),
        W::Short(259, {7}), W::Short(262, {6}), W::Long(273, jpegAt), W::Short(277, {3}),
        W::Long(278, kHeight), W::Long(279, static_cast<std::uint32_t>(jpeg.size())), W::Long(330, rawAt)};
    preview.insert(preview.end(), camera.begin(), camera.end());
    first = tiff.Directory(preview);
  }
  // The exiftool step below rewrites the finished file, so the hand-made layout only needs to be
  // valid TIFF for exiftool to accept it.
  WriteBytes(path, tiff.Finish(first));
  // The exposure values as a camera writes them, by exiftool.
  ExiftoolWrite("-FNumber=5.6 -ExposureTime=1/125 -ISO=200", path);
}

void WriteDngWithPreview(const std::string& path) { WriteDng(path, true); }
void WriteDngWithoutPreview(const std::string& path) { WriteDng(path, false); }

// ---- Import and conversion of each type ----

struct Format {
  const char* name;
  const char* file;
  void (*make)(const std::string& path);
  const char* formatName;
  bool hasCaption;  // a raw file's description stays with the camera
};

// Joins the reasons of all import report entries, one per line, so that failed assertions show why
// an import was refused.
std::string ImportText(const CProject& project) {
  std::string text;
  for (const ReportEntry& entry : project.importReport.Entries()) text += entry.reason + "\n";
  return text;
}

// Each parameterised case gets a fresh PipelineProject, which supplies project, dir, Report and
// ReportText.
class PhoneAndCameraFormats : public ::testing::TestWithParam<Format>, public PipelineProject {};

// Takes the mean of the three channels; a pixel of the 230 half gives 230 and one of the 40 half
// gives 40.
double Lightness(FIBITMAP* picture, int x, int y) {
  const Colour c = PixelAt(picture, x, y);
  return (c.r + c.g + c.b) / 3.0;
}

TEST_P(PhoneAndCameraFormats, AreImportedAndConvertedUpright) {
  const Format& f = GetParam();
  const std::string source = dir / f.file;
  f.make(source);
  // Only the EXIF caption source is switched on, so the ImageDescription "Am Strand" is the
  // caption the test can expect.
  project.projectSettings.captionFromIptc = false;
  project.projectSettings.captionFromJpegComment = false;
  project.projectSettings.captionFromExif = true;
  // Every format must report the same camera values as the JPEG the fixtures started from.
  // F-number and exposure time come back formatted as "F5.6" and "1/125 sec".
  ASSERT_TRUE(project.AddImage(source, f.file, 80, 48, "/")) << ImportText(project);
  const CProjectItem& item = *project.items.at(0);
  EXPECT_EQ(item.formatName, f.formatName);
  EXPECT_EQ(item.exifMake, "Galvora");
  EXPECT_EQ(item.exifModel, "Test Cam");
  EXPECT_EQ(item.exifIsoSpeed, "200");
  EXPECT_EQ(item.exifFNumber, "F5.6");
  EXPECT_EQ(item.exifExposureTime, "1/125 sec");
  if (f.hasCaption) {
    EXPECT_EQ(item.caption, "Am Strand");
    // Their IPTC description lives in XMP, as dc:description.
    const std::string described = dir / (std::string("described-") + f.file);
    // The new description is written into a copy so that the first item's source file stays
    // unchanged for the conversion below.
    std::filesystem::copy_file(source, described);
    ExiftoolWrite("'-XMP-dc:Description=Möwe & <Meer>'", described);
    project.projectSettings.captionFromIptc = true;
    project.projectSettings.captionFromExif = false;
    ASSERT_TRUE(project.AddImage(described, f.file, 80, 48, "/")) << ImportText(project);
    // The ampersand and angle brackets must come back as plain characters, with no XML escaping
    // left in the caption.
    EXPECT_EQ(project.items.back()->caption, "Möwe & <Meer>");
  }
  ASSERT_TRUE(item.thumbnail);

  // Upright: the picture's light half on top, whether the file turns it
  // itself or says so in EXIF.
  const std::string output = dir / "out.jpg";
  // A 120 x 160 portrait output only fits a picture that was turned upright from its 64 x 48
  // landscape source.
  ASSERT_TRUE(project.ProcessImage(item.rotation, item.flipHorizontal, item.flipVertical, source, 120, 160,
                                   output, item.caption));
  const Bitmap out = Load(output);
  ASSERT_TRUE(out) << ReportText();
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 120u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 160u);
  // Turned by orientation 6, the light left half ends up on top, so at x = 60 the point at y = 30
  // must be more than 60 levels lighter than the point at y = 130.
  EXPECT_GT(Lightness(out.get(), 60, 30), Lightness(out.get(), 60, 130) + 60) << f.name;
  EXPECT_EQ(project.report.Failures(), 0u) << ReportText();
}

// The name field becomes each case's test name. The DNG cases expect no caption because their
// files carry no ImageDescription.
INSTANTIATE_TEST_SUITE_P(
    Table, PhoneAndCameraFormats,
    ::testing::Values(Format{"Heic", "IMG_0001.HEIC", WriteHeic, "HEIF Image Format", true},
                      Format{"Avif", "photo.avif", WriteAvif, "AVIF Image Format", true},
                      Format{"Webp", "photo.webp", WriteWebp, "WebP Image Format", true},
                      Format{"DngWithPreview", "preview.dng", WriteDngWithPreview, "Camera RAW Image Format", false},
                      Format{"DngWithoutPreview", "sensor.dng", WriteDngWithoutPreview, "Camera RAW Image Format",
                             false}),
    [](const auto& info) { return std::string(info.param.name); });

// A HEIC of a burst or a live photo holds several pictures: the one the file
// names primary is the photo.
TEST(PhoneAndCameraFiles, AHeicWithSeveralPicturesShowsItsPrimaryOne) {
  PipelineProject p;
  Save(SolidPicture(64, 48, {220, 30, 30}).get(), p.dir / "first.jpg", JPEG_QUALITYSUPERB);
  Save(SolidPicture(30, 50, {30, 30, 220}).get(), p.dir / "second.jpg", JPEG_QUALITYSUPERB);
  // heif-enc is given both JPEGs in one run and puts both pictures into a single file.
  RunTool("heif-enc -q 90 " + ShellQuote(p.dir / "first.jpg") + " " + ShellQuote(p.dir / "second.jpg") + " -o " +
          ShellQuote(p.dir / "burst.heic"));
  ASSERT_TRUE(p.project.AddImage(p.dir / "burst.heic", "burst.heic", 80, 48, "/")) << ImportText(p.project);
  // The file's primary picture must be the 64 x 48 red one; the blue 30 x 50 one must play no part
  // in either the size or the pixels.
  EXPECT_EQ(p.project.items.at(0)->width, 64);
  EXPECT_EQ(p.project.items.at(0)->height, 48);
  ASSERT_TRUE(p.project.ProcessImage(0, false, false, p.dir / "burst.heic", 32, 24, p.dir / "out.jpg", ""));
  const Bitmap out = Load(p.dir / "out.jpg");
  ASSERT_TRUE(out);
  EXPECT_GT(PixelAt(out.get(), 16, 12).r, 180);
  EXPECT_LT(PixelAt(out.get(), 16, 12).b, 80);
}

// A large WebP is decoded at a reduced size, as a JPEG is, and comes out the same.
TEST(PhoneAndCameraFiles, ALargeWebpIsDecodedReducedAndKeepsItsPicture) {
  // A 1600 x 1200 picture with its left 800 columns light, scaled down tenfold to 160 x 120, keeps
  // its light half in output columns 0 to 79.
  PipelineProject p;
  Bitmap large = SolidPicture(1600, 1200, {40, 40, 40});
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 800; ++x) SetPixel(large.get(), x, y, {230, 230, 230});
  }
  Save(large.get(), p.dir / "large.png");
  RunTool("cwebp -quiet -q 90 " + ShellQuote(p.dir / "large.png") + " -o " + ShellQuote(p.dir / "large.webp"));
  ASSERT_TRUE(p.project.ProcessImage(0, false, false, p.dir / "large.webp", 160, 120, p.dir / "out.jpg", ""));
  const Bitmap out = Load(p.dir / "out.jpg");
  ASSERT_TRUE(out) << p.ReportText();
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 160u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 120u);
  // Columns 20 and 140 sit well inside each half, away from the blurred seam at column 80.
  EXPECT_GT(Lightness(out.get(), 20, 60), 200);
  EXPECT_LT(Lightness(out.get(), 140, 60), 60);
  // Empty means no notices either, so reduced decoding must produce no report entry at all.
  EXPECT_TRUE(p.project.report.Empty()) << p.ReportText();
}

// "All Image Formats" takes every new type from a folder, and each has its row.
TEST(PhoneAndCameraFolders, TheTypeFiltersTakeThem) {
  PipelineProject p;
  const std::string folder = p.dir / "photos/";
  std::filesystem::create_directory(folder);
  WriteHeic(folder + "a.heic");
  WriteAvif(folder + "b.avif");
  WriteWebp(folder + "c.webp");
  WriteDngWithPreview(folder + "d.dng");
  WriteCameraJpeg(folder + "e.jpg");
  using Names = std::vector<std::string>;
  // Each pair is a type-filter index and the names it must import in that order: 0 takes all five
  // files, 1 only the JPEG, and 7 to 10 one new type each.
  const std::vector<std::pair<int, Names>> cases = {
      {0, {"a.heic", "b.avif", "c.webp", "d.dng", "e.jpg"}}, {1, {"e.jpg"}}, {7, {"a.heic"}},
      {8, {"b.avif"}}, {9, {"c.webp"}}, {10, {"d.dng"}}};
  for (const auto& [filter, expected] : cases) {
    // A fresh project for each filter keeps items from earlier cases out of the comparison.
    CProject project;
    project.ImportFolder({folder, false, false, filter}, "/");
    Names names;
    for (const auto& item : project.items) names.push_back(item->name);
    EXPECT_EQ(names, expected) << filter;
    EXPECT_TRUE(project.importReport.Empty()) << ImportText(project);
  }
}

// ---- Hostile and damaged files ----

void PutBig32(std::string& bytes, std::size_t at, std::uint32_t value) {
  // Writes a big-endian 32-bit value, most significant byte first, as ISO base media boxes store
  // numbers; for example, 60000 becomes 00 00 EA 60.
  for (int i = 3; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

// Every image size property ("ispe") made to declare 60000 x 60000.
void MakeHuge(const std::string& path) {
  std::string bytes = ReadBytes(path);
  std::size_t found = 0;
  // Every occurrence is patched, counting from just after the previous one, so that both the
  // primary picture's size and any thumbnail's or alpha's size claim the huge size.
  for (std::size_t at = bytes.find("ispe"); at != std::string::npos; at = bytes.find("ispe", at + 4), ++found) {
    // Inside an ispe box the four-byte type is followed by four bytes of version and flags, then
    // the width at +8 and the height at +12.
    PutBig32(bytes, at + 8, 60000);
    PutBig32(bytes, at + 12, 60000);
  }
  // Fails the fixture if the encoder wrote no ispe box, which would leave the file unchanged.
  ASSERT_GT(found, 0u);
  WriteBytes(path, bytes);
}

void Truncate(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  // Keeps the first two thirds, rounded down; for example, 9000 bytes become 6000.
  WriteBytes(path, bytes.substr(0, bytes.size() * 2 / 3));
}

struct BadFile {
  const char* name;
  const char* file;
  // A std::function rather than a plain function pointer lets the cases be lambdas that chain an
  // encoder with a damaging step.
  std::function<void(const std::string&)> make;
  const char* reasonPart;
};

class BadPhoneAndCameraFiles : public ::testing::TestWithParam<BadFile>, public PipelineProject {};

TEST_P(BadPhoneAndCameraFiles, AreReportedAndNeitherImportedNorWritten) {
  const BadFile& c = GetParam();
  const std::string source = dir / c.file;
  c.make(source);
  // A refused import must leave no item behind and exactly one Damaged entry whose reason contains
  // reasonPart.
  EXPECT_FALSE(project.AddImage(source, c.file, 80, 48, "/"));
  EXPECT_TRUE(project.items.empty());
  const std::vector<ReportEntry> imported = project.importReport.Entries();
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_NE(imported[0].reason.find(c.reasonPart), std::string::npos) << imported[0].reason;
  EXPECT_EQ(imported[0].kind, ReportKind::Damaged);

  const std::string output = dir / "out.jpg";
  // The return value is not checked. What counts is that no output file appears and exactly one
  // Damaged report entry with the same reason part is recorded.
  project.ProcessImage(0, false, false, source, 160, 120, output, "");
  EXPECT_FALSE(std::filesystem::exists(output));
  const std::vector<ReportEntry> report = Report();
  ASSERT_EQ(report.size(), 1u) << ReportText();
  EXPECT_NE(report[0].reason.find(c.reasonPart), std::string::npos) << report[0].reason;
  EXPECT_EQ(report[0].kind, ReportKind::Damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPhoneAndCameraFiles,
    ::testing::Values(
        BadFile{"TruncatedHeic", "cut.heic", [](const std::string& p) { WriteHeic(p), Truncate(p); }, "HEIF"},
        BadFile{"HugeHeic", "huge.heic", [](const std::string& p) { WriteHeic(p), MakeHuge(p); }, "60000 x 60000"},
        // The picture's item type changed from HEVC to one no decoder knows.
        BadFile{"UnsupportedCodecHeic", "codec.heic",
                [](const std::string& p) {
                  WriteHeic(p);
                  std::string bytes = ReadBytes(p);
                  std::size_t found = 0;
                  // The search restarts at the beginning each time. It still ends, because every
                  // replaced occurrence no longer matches "hvc1".
                  for (std::size_t at = bytes.find("hvc1"); at != std::string::npos; at = bytes.find("hvc1"), ++found) {
                    bytes.replace(at, 4, "xyz1");
                  }
                  ASSERT_GT(found, 0u);
                  WriteBytes(p, bytes);
                },
                "cannot be decoded"},
        BadFile{"TruncatedAvif", "cut.avif", [](const std::string& p) { WriteAvif(p), Truncate(p); }, "HEIF"},
        BadFile{"HugeAvif", "huge.avif", [](const std::string& p) { WriteAvif(p), MakeHuge(p); }, "60000 x 60000"},
        BadFile{"UnreadableRaw", "photo.nef", [](const std::string& p) { WriteBytes(p, std::string(4096, 'x')); },
                "LibRaw"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Colours ----

// sRGB's pure red as Display P3 describes it: less saturated numbers.
Colour SrgbRedInDisplayP3(const std::string& p3) {
  // Turns sRGB's pure red into the numbers that the given profile gives the same colour. Read back
  // as Display P3 and converted to sRGB, these numbers must come out near 255, 0, 0.
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE target = cmsOpenProfileFromMem(p3.data(), static_cast<cmsUInt32Number>(p3.size()));
  // Relative colorimetric keeps in-gamut colours exact, and sRGB red lies inside the Display P3
  // gamut.
  cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, target, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  const unsigned char red[3] = {255, 0, 0};
  unsigned char out[3] = {};
  cmsDoTransform(transform, red, out, 1);
  cmsDeleteTransform(transform);
  cmsCloseProfile(target);
  cmsCloseProfile(srgb);
  return {out[0], out[1], out[2]};
}

// Three sources carry the same P3 colour in different ways: an embedded ICC profile in a JPEG, the
// same JPEG re-encoded to HEIC, and CICP code points in an AVIF. Each is written as JPEG, PNG and
// TIFF.
TEST(TrueColours, ADisplayP3RedComesOutAsSrgbRedInEveryFormat) {
  PipelineProject p;
  const std::string profile = imaging::ProfileOfNclx(imaging::kDisplayP3);
  WriteBytes(p.dir / "p3.icc", profile);
  const Colour p3Red = SrgbRedInDisplayP3(profile);
  ASSERT_LT(p3Red.r, 240);  // far enough from the numbers an unconverted picture keeps
  ASSERT_GT(p3Red.g, 30);
  const std::string jpeg = p.dir / "p3.jpg";
  Save(SolidPicture(64, 48, p3Red).get(), jpeg, JPEG_QUALITYSUPERB);
  // The '<=' form makes exiftool read the profile's bytes from the file and embed them as the
  // JPEG's ICC profile.
  ExiftoolWrite("'-ICC_Profile<=" + p.dir / "p3.icc" + "'", jpeg);
  RunTool("heif-enc -q 95 " + ShellQuote(jpeg) + " -o " + ShellQuote(p.dir / "p3.heic"));
  // The same colours given by code points (primaries 12: Display P3) instead
  // of a profile, as AVIF files mostly give them.
  const std::string plain = p.dir / "p3.png";
  Save(SolidPicture(64, 48, p3Red).get(), plain);
  // The CICP triple is 12/13/1: colour primaries 12, transfer 13 (sRGB's curve) and matrix 1
  // (BT.709). The small --max quantizer keeps the solid colour close to the input.
  RunTool("avifenc -s 10 --min 0 --max 4 --cicp 12/13/1 " + ShellQuote(plain) + " " + ShellQuote(p.dir / "nclx.avif"));

  for (const char* source : {"p3.jpg", "p3.heic", "nclx.avif"}) {
    // The values 0, 1 and 3 are the formatIndex settings that the test pairs with the jpg, png and
    // tif extensions.
    for (const auto& [format, extension] : {std::pair{0, "jpg"}, std::pair{1, "png"}, std::pair{3, "tif"}}) {
      p.project.settings.formatIndex = format;
      const std::string output = p.dir / (std::string(source) + "." + extension);
      ASSERT_TRUE(p.project.ProcessImage(0, false, false, p.dir / source, 32, 24, output, ""));
      const Bitmap out = Load(output);
      ASSERT_TRUE(out) << p.ReportText();
      const Colour c = PixelAt(out.get(), 16, 12);
      // An unconverted picture would keep the P3 numbers checked above (red below 240 and green
      // above 30), so these limits can only pass after conversion.
      EXPECT_GE(c.r, 245) << source << " as " << extension;
      EXPECT_LE(c.g, 12) << source << " as " << extension;
      EXPECT_LE(c.b, 12) << source << " as " << extension;
      const std::string tags = Exiftool(output);
      // Every output must also carry an embedded RGB profile whose description names sRGB.
      EXPECT_NE(JsonValue(tags, "ICC-header:ColorSpaceData").value_or("").find("RGB"), std::string::npos) << tags;
      EXPECT_NE(JsonValue(tags, "ICC_Profile:ProfileDescription").value_or("").find("sRGB"), std::string::npos)
          << tags;
    }
  }
  EXPECT_TRUE(p.project.report.Empty()) << p.ReportText();
}

// A CMYK profile whose inks are not what the simple rule assumes: cyan prints
// as blue would and yellow as red would, so that a picture converted through it
// comes out in other colours than one converted by the rule.
std::string SwappedInksProfile() {
  // Builds a CMYK output profile whose AToB0 table maps ink amounts to Lab through a sampled grid.
  // It is meant only as the profile embedded in the test JPEG.
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  // The grid has 9 points along each of 4 inputs, giving 6561 entries of 3 Lab outputs each.
  cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
  const auto sample = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* transform) -> cmsInt32Number {
    // Ink values run from 0 to 65535. Black scales every channel down; for example, K = 65535
    // gives a factor of 0, so the result is black.
    const double white = 1 - in[3] / 65535.0;
    // The simple rule takes red from cyan and blue from yellow. Here red comes from yellow (in[2])
    // and blue from cyan (in[0]), so the CMYK that the rule turns into (200, 60, 40) gives (40,
    // 60, 200) here.
    const double rgb[3] = {(1 - in[2] / 65535.0) * white, (1 - in[1] / 65535.0) * white,
                           (1 - in[0] / 65535.0) * white};
    cmsCIELab colour;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), rgb, &colour, 1);
    // Converts the floating-point Lab into the 16-bit encoding that the grid stores.
    cmsFloat2LabEncoded(out, &colour);
    return TRUE;
  };
  // toLab reaches the sampler through the cargo pointer, because a captureless lambda cannot
  // capture it.
  cmsStageSampleCLut16bit(grid, sample, toLab, 0);
  cmsPipeline* inks = cmsPipelineAlloc(nullptr, 4, 3);
  cmsPipelineInsertStage(inks, cmsAT_END, grid);
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 2.1);  // lcms writes a grid alone as a version 2 table
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsWriteTag(profile, cmsSigAToB0Tag, inks);
  cmsUInt32Number size = 0;
  // The first call with a null buffer only reports the size needed. The second call fills a string
  // of that size.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsPipelineFree(inks);
  cmsDeleteTransform(toLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return bytes;
}

TEST(TrueColours, ACmykJpegIsConvertedThroughItsProfile) {
  PipelineProject p;
  // ImageMagick's CMYK of (200, 60, 40) is what the simple rule turns back into it.
  Save(SolidPicture(64, 48, {200, 60, 40}).get(), p.dir / "rgb.jpg", JPEG_QUALITYSUPERB);
  const std::string source = p.dir / "cmyk.jpg";
  // ImageMagick writes the CMYK that its simple rule derives from (200, 60, 40). Read back by that
  // rule, it would give the same colour.
  RunTool("convert " + ShellQuote(p.dir / "rgb.jpg") + " -colorspace CMYK " + ShellQuote(source));
  WriteBytes(p.dir / "inks.icc", SwappedInksProfile());
  // With the swapped-inks profile embedded, a reader that converts through the profile gets blue;
  // one that ignores it gets the original red-orange.
  ExiftoolWrite("'-ICC_Profile<=" + p.dir / "inks.icc" + "'", source);

  // The check is run for JPEG and PNG outputs, with formatIndex 0 and 1 respectively.
  for (const auto& [format, extension] : {std::pair{0, "jpg"}, std::pair{1, "png"}}) {
    p.project.settings.formatIndex = format;
    const std::string output = p.dir / (std::string("out.") + extension);
    ASSERT_TRUE(p.project.ProcessImage(0, false, false, source, 32, 24, output, ""));
    const Bitmap out = Load(output);
    ASSERT_TRUE(out) << p.ReportText();
    const Colour c = PixelAt(out.get(), 16, 12);
    // Red and blue swapped within 12 levels proves that the profile was used, not the simple rule.
    EXPECT_NEAR(c.r, 40, 12) << extension;
    EXPECT_NEAR(c.g, 60, 12) << extension;
    EXPECT_NEAR(c.b, 200, 12) << extension;
    EXPECT_NE(JsonValue(Exiftool(output), "ICC_Profile:ProfileDescription").value_or("").find("sRGB"),
              std::string::npos);
  }
  EXPECT_TRUE(p.project.report.Empty()) << p.ReportText();
}

TEST(TrueColours, APictureWithoutProfileKeepsItsNumbers) {
  PipelineProject p;
  // A PNG saved this way carries no ICC profile, so no conversion should change its colours beyond
  // rounding.
  Save(SolidPicture(64, 48, {200, 60, 40}).get(), p.dir / "plain.png");
  ASSERT_TRUE(p.project.ProcessImage(0, false, false, p.dir / "plain.png", 32, 24, p.dir / "out.png", ""));
  p.project.settings.formatIndex = 1;
  const Bitmap out = Load(p.dir / "out.png");
  ASSERT_TRUE(out);
  const Colour c = PixelAt(out.get(), 16, 12);
  EXPECT_NEAR(c.r, 200, 3);
  EXPECT_NEAR(c.g, 60, 3);
  EXPECT_NEAR(c.b, 40, 3);
}

// A profile that cannot be used costs the colours' accuracy, never the picture.
TEST(TrueColours, AProfileThatCannotBeUsedIsANoticeAndThePictureIsWritten) {
  // This profile declares CMYK to Lab but has no table at all, so no transform can be built from
  // it.
  cmsHPROFILE cmyk = cmsCreateProfilePlaceholder(nullptr);
  cmsSetDeviceClass(cmyk, cmsSigOutputClass);
  cmsSetColorSpace(cmyk, cmsSigCmykData);
  cmsSetPCS(cmyk, cmsSigLabData);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(cmyk, nullptr, &size);
  std::string cmykProfile(size, '\0');
  cmsSaveProfileToMem(cmyk, cmykProfile.data(), &size);
  cmsCloseProfile(cmyk);

  // Each case gives a name, the profile bytes and a word that the notice's reason must contain:
  // 300 bytes of 'x' are not a profile, and the empty CMYK profile cannot be used.
  const std::vector<std::tuple<const char*, std::string, const char*>> cases = {
      {"damaged", std::string(300, 'x'), "damaged"},
      {"cmyk", cmykProfile, "CMYK"},
  };
  for (const auto& [name, profile, reasonPart] : cases) {
    // A new project per case keeps each case's report to its own single entry.
    PipelineProject p;
    const std::string source = p.dir / (std::string(name) + ".jpg");
    if (std::string(name) == "cmyk") {
      // A real CMYK JPEG, by ImageMagick, with the profile by exiftool.
      Save(SolidPicture(64, 48, {200, 60, 40}).get(), p.dir / "rgb.jpg", JPEG_QUALITYSUPERB);
      RunTool("convert " + ShellQuote(p.dir / "rgb.jpg") + " -colorspace CMYK " + ShellQuote(source));
      WriteBytes(p.dir / "cmyk.icc", profile);
      ExiftoolWrite("'-ICC_Profile<=" + p.dir / "cmyk.icc" + "'", source);
    } else {
      Bitmap picture = SolidPicture(64, 48, {200, 60, 40});
      // FreeImage attaches the bytes as the bitmap's ICC profile, and the JPEG saver then embeds
      // them unchecked.
      FreeImage_CreateICCProfile(picture.get(), const_cast<char*>(profile.data()), static_cast<long>(profile.size()));
      Save(picture.get(), source, JPEG_QUALITYSUPERB);
    }
    ASSERT_TRUE(p.project.ProcessImage(0, false, false, source, 32, 24, p.dir / "out.jpg", "")) << name;
    const Bitmap out = Load(p.dir / "out.jpg");
    ASSERT_TRUE(out) << name << ": " << p.ReportText();
    const Colour c = PixelAt(out.get(), 16, 12);
    // Even without the profile, the colours stay within 12 levels of the original, whether they
    // come from the RGB numbers or from the simple CMYK rule.
    EXPECT_NEAR(c.r, 200, 12) << name;
    EXPECT_NEAR(c.g, 60, 12) << name;
    const std::vector<ReportEntry> report = p.Report();
    ASSERT_EQ(report.size(), 1u) << p.ReportText();
    // The one entry must be a notice rather than a failure, and the picture must still be written.
    EXPECT_TRUE(report[0].notice) << name;
    EXPECT_NE(report[0].reason.find(reasonPart), std::string::npos) << report[0].reason;
    EXPECT_EQ(p.project.report.Failures(), 0u);
  }
}

}  // namespace

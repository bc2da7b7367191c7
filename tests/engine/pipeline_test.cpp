// ProcessImage on real files: fitting after the marks, the five output
// formats, the "(Orginalbild)" copy, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "tests/engine/picture_checks.h"

namespace {

using namespace picture_checks;
using testing_support::MakePicture;
using testing_support::ReadBytes;
using testing_support::WritePicture;

// Each test runs in its own TempDir `dir`, with the JPEG, quality-90, bilinear settings of
// PipelineProject; tests change `project.settings` before converting.
class Pipeline : public ::testing::Test, public PipelineProject {
 protected:
  // Converts `source` into `box` and returns the written picture.
  Bitmap Convert(const std::string& source, int boxWidth, int boxHeight, const std::string& output,
                 int rotation = 0, bool flipH = false, bool flipV = false) {
    // An empty report is checked as well as the return value, so a conversion that succeeds with
    // only a notice still fails these tests.
    EXPECT_TRUE(project.ProcessImage(rotation, flipH, flipV, source, boxWidth, boxHeight, output, "caption"));
    EXPECT_TRUE(project.report.Empty()) << ReportText();
    return Load(output);
  }
};

// A 3000 x 2000 source turned by 90 becomes 2000 x 3000; fitting into 160 x 120 takes
// min(160/2000, 120/3000) = 0.04, giving 80 x 120. Fitting before turning would give 160 x 107
// instead. JPEG and PNG sources must agree.
TEST_F(Pipeline, RotatesBeforeFitting) {
  for (const char* name : {"wide.jpg", "wide.png"}) {
    WritePicture(dir / name, 3000, 2000);
    // The output name is "out-wide.jpg.jpg", so the two sources write separate files in the same
    // folder.
    const Bitmap out = Convert(dir / name, 160, 120, dir / (std::string("out-") + name + ".jpg"), 90);
    ASSERT_TRUE(out) << name;
    EXPECT_EQ(FreeImage_GetWidth(out.get()), 80u) << name;
    EXPECT_EQ(FreeImage_GetHeight(out.get()), 120u) << name;
  }
}

// The red marker of MakePicture sits in the top-left quarter of the source.
struct MarkCase {
  // Degrees passed to ProcessImage; the table below treats 90 as counter-clockwise.
  int rotation;
  bool flipH, flipV;
  int markerX, markerY;  // where the marker must end up in a 300 x 300 output
};

class PipelineMarks : public Pipeline, public ::testing::WithParamInterface<MarkCase> {};

// A 400 x 400 source fits a 300 x 300 box exactly, so the marker near (20, 20) can only move to
// another corner by rotation or mirroring, never by scaling.
TEST_P(PipelineMarks, MoveTheMarker) {
  const MarkCase& c = GetParam();
  WritePicture(dir / "source.png", 400, 400);
  project.settings.formatIndex = 1;
  const Bitmap out = Convert(dir / "source.png", 300, 300, dir / "out.png", c.rotation, c.flipH, c.flipV);
  ASSERT_TRUE(out);
  const Colour marker = PixelAt(out.get(), c.markerX, c.markerY);
  EXPECT_GT(marker.r, 200);
  EXPECT_LT(marker.g, 60);
  // Guards against an output filled with marker red, where every corner check would pass.
  EXPECT_LT(PixelAt(out.get(), 150, 150).r, 200);  // the centre is gradient, not marker
}

// The last row shows the order: a horizontal flip moves the marker to the top right, then the
// counter-clockwise turn carries it back to the top left.
INSTANTIATE_TEST_SUITE_P(Table, PipelineMarks,
                         ::testing::Values(MarkCase{0, false, false, 20, 20},
                                           MarkCase{90, false, false, 20, 280},  // counter-clockwise
                                           MarkCase{180, false, false, 280, 280},
                                           MarkCase{270, false, false, 280, 20},
                                           MarkCase{0, true, false, 280, 20},
                                           MarkCase{0, false, true, 20, 280},
                                           MarkCase{90, true, false, 20, 20}));  // flipped, then turned

struct FormatCase {
  int formatIndex;
  const char* extension;
  FREE_IMAGE_FORMAT format;
  unsigned bpp;
};

class PipelineFormats : public Pipeline, public ::testing::WithParamInterface<FormatCase> {};

// The source carries IPTC, comment, EXIF and XMP data, and the project asks for a comment and
// caption; none of it may reach PNG, BMP, TIFF or GIF outputs.
TEST_P(PipelineFormats, WriteThePictureWithoutMetadata) {
  const FormatCase& c = GetParam();
  WritePicture(dir / "source.jpg", 640, 480);
  ExiftoolWrite("-IPTC:Caption-Abstract=Quelle -Comment=Kommentar -EXIF:Make=Canon -XMP:Title=Titel",
                dir / "source.jpg");
  project.settings.formatIndex = c.formatIndex;
  project.jpegComment = "<IMAGE>";
  project.iptcCaption = "<IMAGE>";
  const std::string output = dir / (std::string("out.") + c.extension);
  const Bitmap out = Convert(dir / "source.jpg", 160, 120, output);
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetFileType(output.c_str(), 0), c.format);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), c.bpp);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 160u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 120u);
  if (c.format == FIF_GIF) {
    EXPECT_EQ(FreeImage_GetColorType(out.get()), FIC_PALETTE);
  }
  const std::string json = Exiftool(output);
  // Only the Make key of IFD0 is named, so other IFD0 keys that the format itself writes do not
  // fail the test.
  EXPECT_EQ(KeysInGroups(json, {"IPTC:", "XMP", "ExifIFD:", "IFD0:Make"}), std::vector<std::string>{}) << json;
  EXPECT_EQ(json.find("Comment"), std::string::npos) << json;
  EXPECT_EQ(json.find("OriginalJPEG"), std::string::npos) << json;
  // The sorted folder must hold just the output and the source, so no helper or temporary file is
  // left behind.
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{std::string("out.") + c.extension, "source.jpg"}));
}

// Format index 0 is JPEG, the PipelineProject default, and is tested elsewhere; only GIF drops to
// an 8-bit palette.
INSTANTIATE_TEST_SUITE_P(Table, PipelineFormats,
                         ::testing::Values(FormatCase{1, "png", FIF_PNG, 24}, FormatCase{2, "bmp", FIF_BMP, 24},
                                           FormatCase{3, "tif", FIF_TIFF, 24}, FormatCase{4, "gif", FIF_GIF, 8}));

// The box equals the 800 x 600 source, so both files hold the same pixels and only the quality
// setting can make the low-quality file less than half the size of the high one.
TEST_F(Pipeline, JpegQualityIsTheSaveFlag) {
  WritePicture(dir / "source.png", 800, 600);
  project.settings.quality = 25;
  Convert(dir / "source.png", 800, 600, dir / "low.jpg");
  project.settings.quality = 100;
  Convert(dir / "source.png", 800, 600, dir / "high.jpg");
  EXPECT_LT(ReadBytes(dir / "low.jpg").size() * 2, ReadBytes(dir / "high.jpg").size());
}

// A 9999 x 9999 box means the original size: despite the turn, both flips and a prepared
// watermark, the PNG bytes are copied unchanged under the .jpg name.
TEST_F(Pipeline, OriginalSizeIsAByteCopyUnderTheOutputName) {
  WritePicture(dir / "source.png", 64, 48);
  project.settings.watermarkFile = dir / "mark.png";
  WritePicture(project.settings.watermarkFile, 20, 10);
  ASSERT_TRUE(project.PrepareWatermark());
  EXPECT_TRUE(project.ProcessImage(90, true, true, dir / "source.png", 9999, 9999, dir / "gvrb00000.jpg", "c"));
  EXPECT_EQ(ReadBytes(dir / "gvrb00000.jpg"), ReadBytes(dir / "source.png"));
  EXPECT_TRUE(project.report.Empty()) << ReportText();
}

// One decode serves every size of a job: each target gets its own fitting,
// the copy stays a copy, and a source that cannot be read costs every target.
TEST_F(Pipeline, OneJobWritesEverySizeFromOneDecode) {
  WritePicture(dir / "photo.jpg", 1600, 1200);
  // The job turns by 90, so the 1600 x 1200 source is 1200 x 1600 before fitting: 160 x 120 gives
  // 90 x 120; 800 x 600 gives about 450 x 600, of which the test expects 449.
  const imaging::PictureJob job{dir / "photo.jpg", 90, false, false, "c",
                               {{160, 120, dir / "a.jpg"}, {9999, 9999, dir / "b.jpg"}, {800, 600, dir / "c.jpg"}}};
  EXPECT_EQ(project.ConvertPicture(job), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(project.report.Empty()) << ReportText();
  const struct {
    std::string file;
    unsigned width, height;
  } sizes[] = {{"a.jpg", 90, 120}, {"b.jpg", 1600, 1200}, {"c.jpg", 449, 600}};  // FitToBox truncates
  for (const auto& size : sizes) {
    const Bitmap out = Load(dir / size.file);
    ASSERT_TRUE(out) << size.file;
    EXPECT_EQ(FreeImage_GetWidth(out.get()), size.width) << size.file;
    EXPECT_EQ(FreeImage_GetHeight(out.get()), size.height) << size.file;
  }
  EXPECT_EQ(ReadBytes(dir / "b.jpg"), ReadBytes(dir / "photo.jpg"));

  testing_support::WriteBytes(dir / "broken.jpg", "no picture");
  const imaging::PictureJob broken{dir / "broken.jpg", 0, false, false, "",
                                  {{160, 120, dir / "x.jpg"}, {800, 600, dir / "y.jpg"}}};
  // An unreadable source fails every target of the job, and each target gets its own report entry,
  // in target order, with the same reason.
  EXPECT_EQ(project.ConvertPicture(broken), (std::vector<bool>{false, false}));
  const auto report = Report();
  ASSERT_EQ(report.size(), 2u) << ReportText();
  EXPECT_EQ(report[0].target, dir / "x.jpg");
  EXPECT_EQ(report[1].target, dir / "y.jpg");
  EXPECT_EQ(report[0].reason, report[1].reason);
}

// A picture under an unknown extension converts by its content; only a file
// known neither by content nor by name is refused.
TEST_F(Pipeline, AnUnknownTypeWritesNothingAndReturnsFalse) {
  // The .xyz copy converts because the type is taken from the content; the second file fails both
  // by content and by name.
  WritePicture(dir / "source.png", 64, 48);
  std::filesystem::copy_file(dir / "source.png", dir / "picture.xyz");
  EXPECT_TRUE(project.ProcessImage(0, false, false, dir / "picture.xyz", 16, 12, dir / "p.jpg", ""));
  testing_support::WriteBytes(dir / "source.xyz", "neither a picture nor a known name");
  EXPECT_FALSE(project.ProcessImage(0, false, false, dir / "source.xyz", 160, 120, dir / "out.jpg", ""));
  // A refused source must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.jpg"));
  ASSERT_EQ(Report().size(), 1u);
  EXPECT_EQ(Report()[0].source, dir / "source.xyz");
  EXPECT_EQ(Report()[0].target, dir / "out.jpg");
}

// Format index 7 and filter index 42 lie outside the known tables; each conversion returns false,
// writes nothing and adds one report entry.
TEST_F(Pipeline, AnUnknownOutputFormatOrFilterIsReported) {
  WritePicture(dir / "source.png", 64, 48);
  project.settings.formatIndex = 7;
  EXPECT_FALSE(project.ProcessImage(0, false, false, dir / "source.png", 32, 24, dir / "out.x", ""));
  project.settings.formatIndex = 0;
  project.settings.filterIndex = 42;
  EXPECT_FALSE(project.ProcessImage(0, false, false, dir / "source.png", 32, 24, dir / "out.jpg", ""));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"source.png"});
  EXPECT_EQ(Report().size(), 2u) << ReportText();
}

// A JPEG is decoded at a reduced scale when the output is much smaller; the
// result must stay close to resampling the fully decoded picture.
TEST_F(Pipeline, ReducedJpegDecodingStaysCloseToTheFullDecode) {
  // The reference decodes the whole JPEG and scales it with the bilinear filter that
  // PipelineProject selects, so the only difference left is the reduced decode.
  WritePicture(dir / "source.jpg", 1600, 1200);
  project.settings.formatIndex = 1;
  const Bitmap png = Convert(dir / "source.jpg", 160, 120, dir / "out.png");
  const Bitmap full(FreeImage_Load(FIF_JPEG, (dir / "source.jpg").c_str(), 0));
  const Bitmap reference(FreeImage_Rescale(full.get(), 160, 120, FILTER_BILINEAR));
  ASSERT_TRUE(png && reference);
  double difference = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      const Colour a = PixelAt(png.get(), x, y), b = PixelAt(reference.get(), x, y);
      difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  }
  // The mean absolute difference per channel over 160 * 120 * 3 = 57600 samples must stay under 2
  // of 255.
  EXPECT_LT(difference / (160 * 120 * 3), 2.0);
  EXPECT_EQ(Exiftool(dir / "out.png").find("OriginalJPEG"), std::string::npos);
}

TEST_F(Pipeline, SixteenBitGreyPngConverts) {
  // Each grey value is x * 1000, at most 63000, so it fits 16 bits and gives a ramp left to right;
  // 64 x 48 into 32 x 24 halves it exactly.
  const Bitmap grey(FreeImage_AllocateT(FIT_UINT16, 64, 48));
  for (unsigned y = 0; y < 48; ++y) {
    auto* line = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(grey.get(), y));
    for (unsigned x = 0; x < 64; ++x) line[x] = static_cast<std::uint16_t>(x * 1000);
  }
  Save(grey.get(), dir / "grey16.png");
  const Bitmap out = Convert(dir / "grey16.png", 32, 24, dir / "out.jpg");
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 32u);
}

// FreeImage rotates neither 4-bit palettes nor 16-bit RGB: such sources are
// still turned by their rotation mark.
TEST_F(Pipeline, RotatesPicturesOfEveryDepth) {
  // Each case starts from a 90 x 60 picture; turned by 90 it becomes 60 x 90 and fills the 60 x 90
  // box exactly, so the output size shows whether it was rotated.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "mono.bmp"}, {4, "sixteen.png"}, {4, "sixteen.bmp"}, {8, "palette.png"}, {16, "rgb565.bmp"}, {32, "alpha.png"}};
  for (const auto& [bpp, name] : cases) {
    const Bitmap wide = MakePicture(90, 60);
    Bitmap source;
    switch (bpp) {
      case 1: source.reset(FreeImage_Threshold(wide.get(), 128)); break;
      case 4: source.reset(FreeImage_ConvertTo4Bits(wide.get())); break;
      case 8: source.reset(FreeImage_ConvertTo8Bits(wide.get())); break;
      case 16: source.reset(FreeImage_ConvertTo16Bits565(wide.get())); break;
      default: source.reset(FreeImage_ConvertTo32Bits(wide.get())); break;
    }
    ASSERT_TRUE(source) << name;
    // Checks that the conversion really produced the depth under test, since a save at another
    // depth would test nothing new.
    ASSERT_EQ(FreeImage_GetBPP(source.get()), static_cast<unsigned>(bpp)) << name;
    Save(source.get(), dir / name);
    const Bitmap out = Convert(dir / name, 60, 90, dir / ("out-" + name + ".jpg"), 90);
    ASSERT_TRUE(out) << name;
    EXPECT_EQ(FreeImage_GetWidth(out.get()), 60u) << name;
    EXPECT_EQ(FreeImage_GetHeight(out.get()), 90u) << name;
    // The report is cleared per case so the empty-report check in Convert judges each depth alone.
    project.report.Clear();
  }
}

// The serial run writes the references first; then two threads share one project, one taking even
// and one odd indices, and every parallel file must equal its serial file byte for byte.
TEST_F(Pipeline, ParallelConversionsGiveTheSameFiles) {
  constexpr int kImages = 6;
  project.iptcCaption = "<IMAGE>";
  // A non-ASCII author and the "<IMAGE>" caption send metadata through the shared project in both
  // runs.
  project.iptcAuthor = "Jürgen";
  for (int i = 0; i < kImages; ++i) WritePicture(dir / ("s" + std::to_string(i) + ".jpg"), 400 + 16 * i, 300);
  const auto convert = [&](const std::string& prefix, int first, int step) {
    for (int i = first; i < kImages; i += step) {
      const std::string n = std::to_string(i);
      project.ProcessImage(i % 2 ? 90 : 0, false, false, dir / ("s" + n + ".jpg"), 160, 120,
                           dir / (prefix + n + ".jpg"), "Bild " + n);
    }
  };
  convert("serial", 0, 1);
  std::thread other([&] { convert("parallel", 1, 2); });
  convert("parallel", 0, 2);
  other.join();
  EXPECT_TRUE(project.report.Empty()) << ReportText();
  for (int i = 0; i < kImages; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadBytes(dir / ("serial" + n + ".jpg")), ReadBytes(dir / ("parallel" + n + ".jpg"))) << i;
  }
}

// A minimal ICC profile: a 132-byte header with no tags, for colour space
// `space`; without the D50 illuminant libpng takes it for faulty.
std::string ColourProfile(const char* space, bool d50 = true) {
  std::string profile(132, '\0');
  // The ICC header starts with the profile size as a big-endian 32-bit number; 132 fits in its
  // last byte.
  profile[3] = static_cast<char>(132);
  profile.replace(12, 4, "mntr");
  profile.replace(16, 4, space);
  profile.replace(20, 4, "XYZ ");
  profile.replace(36, 4, "acsp");
  if (d50) profile.replace(68, 12, std::string("\x00\x00\xF6\xD6\x00\x01\x00\x00\x00\x00\xD3\x2D", 12));
  return profile;
}

// The embedded profile as exiftool extracts it (FreeImage does not read it from PNG).
std::string ProfileOf(const std::string& path) {
  // exiftool -b prints only the profile bytes, so an output without a profile yields an empty
  // string.
  return testing_support::RunCommand("exiftool -b -ICC_Profile " + testing_support::ShellQuote(path));
}

// Outputs never carry a profile that does not describe them: one Little CMS
// cannot use (here a bare header without tags) leaves the colours as they are,
// the outputs without a profile, and a notice in the report (not a failure).
TEST_F(Pipeline, AnUnusableColourProfileIsLeftOutWithANotice) {
  // Every mix of illuminant, RGB or CMYK space, and JPEG, PNG or TIFF output must give a readable
  // output without a profile, exactly one report entry marked as a notice, and no failure.
  for (const bool d50 : {true, false}) {
    for (const char* space : {"RGB ", "CMYK"}) {
      Bitmap source = MakePicture(400, 300);
      std::string bytes = ColourProfile(space, d50);
      FreeImage_CreateICCProfile(source.get(), bytes.data(), static_cast<long>(bytes.size()));
      // For JPEG the flag 90 is the save quality.
      Save(source.get(), dir / "source.jpg", 90);
      for (const auto& [format, name] : {std::pair{0, "out.jpg"}, std::pair{1, "out.png"}, std::pair{3, "out.tif"}}) {
        project.report.Clear();
        project.settings.formatIndex = format;
        EXPECT_TRUE(project.ProcessImage(90, false, false, dir / "source.jpg", 160, 120, dir / name, ""));
        EXPECT_TRUE(Load(dir / name)) << name;
        EXPECT_EQ(ProfileOf(dir / name), "") << name << " " << space;
        const std::vector<ReportEntry> report = Report();
        ASSERT_EQ(report.size(), 1u) << ReportText();
        EXPECT_TRUE(report[0].notice) << report[0].reason;
        EXPECT_EQ(project.report.Failures(), 0u);
      }
    }
  }
}

}  // namespace

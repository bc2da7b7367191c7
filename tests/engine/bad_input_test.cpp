// Sources and outputs that must be survived without a crash, a leak or a hang:
// each failure lands in the report with its reason and the run goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

#include "tests/engine/picture_checks.h"

namespace {

using namespace picture_checks;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::WritePicture;

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int length) {
  for (int i = length - 1; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int length) {
  for (int i = 0; i < length; ++i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

constexpr std::uint32_t kHuge = 60000;

// Real small pictures whose headers are then made to declare 60000 x 60000.
void WriteHugeJpeg(const std::string& path) {
  WritePicture(path, 16, 16);
  std::string bytes = ReadBytes(path);
  const std::size_t frame = bytes.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  PutBigEndian(bytes, frame + 5, kHuge, 2);
  PutBigEndian(bytes, frame + 7, kHuge, 2);
  WriteBytes(path, bytes);
}

void WriteHugePng(const std::string& path) {
  WritePicture(path, 16, 16);
  std::string bytes = ReadBytes(path);
  PutBigEndian(bytes, 16, kHuge, 4);
  PutBigEndian(bytes, 20, kHuge, 4);
  PutBigEndian(bytes, 29, Crc32(bytes.substr(12, 17)), 4);
  WriteBytes(path, bytes);
}

void WriteHugeBmp(const std::string& path) {
  WritePicture(path, 16, 16);
  std::string bytes = ReadBytes(path);
  PutLittleEndian(bytes, 18, kHuge, 4);
  PutLittleEndian(bytes, 22, kHuge, 4);
  WriteBytes(path, bytes);
}

void WriteHugeGif(const std::string& path) {
  std::string bytes("GIF89a\x60\xEA\x60\xEA\x80\x00\x00" "\0\0\0\xFF\xFF\xFF"
                    "\x2C\0\0\0\0\x60\xEA\x60\xEA\x00" "\x02\x02\x44\x01\x00" "\x3B", 33);
  WriteBytes(path, bytes);
}

void WriteHalfBmp(const std::string& path) {
  WritePicture(path, 64, 48);
  const std::string bytes = ReadBytes(path);
  WriteBytes(path, bytes.substr(0, bytes.size() / 2));
}

void WriteTruncatedJpeg(const std::string& path) {
  WritePicture(path, 256, 256);
  const std::string bytes = ReadBytes(path);
  WriteBytes(path, bytes.substr(0, bytes.size() / 3));
}

struct BadSource {
  const char* name;
  const char* file;
  void (*make)(const std::string& path);
  const char* reasonPart;  // a piece of the reported reason
  ReportKind kind;         // Damaged where the file's content is at fault, not its path
};

class BadSources : public ::testing::TestWithParam<BadSource>, public PipelineProject {};

TEST_P(BadSources, AreReportedAndWriteNothing) {
  const BadSource& c = GetParam();
  const std::string source = dir / c.file;
  c.make(source);
  const std::string output = dir / "out/gvra00000.jpg";
  std::filesystem::create_directory(dir / "out");
  EXPECT_FALSE(project.ProcessImage(0, false, false, source, 160, 120, output, ""));
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(FolderNames(dir / "out"), std::vector<std::string>{});
  const std::vector<ReportEntry> report = Report();
  ASSERT_EQ(report.size(), 1u) << ReportText();
  EXPECT_EQ(report[0].source, source);
  EXPECT_EQ(report[0].target, output);
  EXPECT_NE(report[0].reason.find(c.reasonPart), std::string::npos) << report[0].reason;
  EXPECT_EQ(report[0].kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSources,
    ::testing::Values(
        BadSource{"ZeroBytes", "photo.jpg", [](const std::string& p) { WriteBytes(p, ""); }, "empty", ReportKind::Damaged},
        BadSource{"TextNamedJpeg", "photo.jpg", [](const std::string& p) { WriteBytes(p, "Hallo Welt\n"); },
                  "Not a JPEG file", ReportKind::Damaged},
        BadSource{"Missing", "missing.jpg", [](const std::string&) {}, "cannot be found", ReportKind::Other},
        BadSource{"FolderNamedJpeg", "folder.jpg", [](const std::string& p) { std::filesystem::create_directory(p); },
                  "folder", ReportKind::Other},
        BadSource{"NamedPipe", "pipe.jpg", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                  "not a regular file", ReportKind::Other},
        BadSource{"HugeJpegHeader", "huge.jpg", WriteHugeJpeg, "60000 x 60000", ReportKind::Damaged},
        BadSource{"HugePngHeader", "huge.png", WriteHugePng, "60000 x 60000", ReportKind::Damaged},
        BadSource{"HugeBmpHeader", "huge.bmp", WriteHugeBmp, "60000 x 60000", ReportKind::Damaged},
        BadSource{"HugeGifHeader", "huge.gif", WriteHugeGif, "60000 x 60000", ReportKind::Damaged},
        BadSource{"HalfBmp", "half.bmp", WriteHalfBmp, "the file is damaged: its picture data ends after 4635 of 9270 bytes",
                  ReportKind::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `check` in a child process that has dropped root's rights, so that file
// modes bind it; passes when `check` returns true.
void ExpectWithoutRootRights(const std::function<bool()>& check) {
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
        std::_Exit(check() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(BadInput, AnUnreadableFileIsReported) {
  PipelineProject p;
  WritePicture(p.dir / "locked.jpg", 32, 32);
  chmod(p.dir.path().c_str(), 0777);
  chmod((p.dir / "locked.jpg").c_str(), 0);
  ExpectWithoutRootRights([&] {
    p.project.ProcessImage(0, false, false, p.dir / "locked.jpg", 16, 16, p.dir / "out.jpg", "");
    const std::vector<ReportEntry> report = p.Report();
    return report.size() == 1 && report[0].reason.find("Permission denied") != std::string::npos &&
           report[0].kind == ReportKind::Other && !std::filesystem::exists(p.dir / "out.jpg");
  });
}

TEST(BadInput, AReadOnlyFolderIsReported) {
  PipelineProject p;
  WritePicture(p.dir / "source.png", 64, 48);
  std::filesystem::create_directory(p.dir / "locked");
  chmod(p.dir.path().c_str(), 0777);
  chmod((p.dir / "source.png").c_str(), 0644);
  chmod((p.dir / "locked").c_str(), 0555);
  ExpectWithoutRootRights([&] {
    p.project.ProcessImage(0, false, false, p.dir / "source.png", 32, 32, p.dir / "locked/o.jpg", "");
    const std::vector<ReportEntry> report = p.Report();
    return report.size() == 1 && report[0].reason.find("Permission denied") != std::string::npos;
  });
}

TEST(BadInput, ATruncatedJpegIsConvertedAndReportedAsDamaged) {
  PipelineProject p;
  WriteTruncatedJpeg(p.dir / "cut.jpg");
  EXPECT_TRUE(p.project.ProcessImage(0, false, false, p.dir / "cut.jpg", 64, 64, p.dir / "out.jpg", ""));
  EXPECT_TRUE(Load(p.dir / "out.jpg"));
  ASSERT_EQ(p.Report().size(), 1u);
  EXPECT_NE(p.Report()[0].reason.find("damaged"), std::string::npos) << p.ReportText();
}

TEST(BadInput, ARealPanoramaOfTwoHundredMegapixelsConverts) {
  PipelineProject p;
  {
    Bitmap panorama(FreeImage_Allocate(20000, 10000, 8));
    ASSERT_TRUE(panorama);
    RGBQUAD* palette = FreeImage_GetPalette(panorama.get());
    for (int i = 0; i < 256; ++i) palette[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    for (unsigned y = 0; y < 10000; ++y) {
      BYTE* line = FreeImage_GetScanLine(panorama.get(), y);
      for (unsigned x = 0; x < 20000; ++x) line[x] = static_cast<BYTE>((x / 100 + y / 100) * 8);
    }
    Save(panorama.get(), p.dir / "panorama.jpg", 75);
  }
  EXPECT_TRUE(p.project.ProcessImage(0, false, false, p.dir / "panorama.jpg", 800, 600, p.dir / "out.jpg", ""));
  const Bitmap out = Load(p.dir / "out.jpg");
  ASSERT_TRUE(out) << p.ReportText();
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 800u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 400u);
  EXPECT_TRUE(p.project.report.Empty()) << p.ReportText();
}

class UnwritableOutput : public ::testing::TestWithParam<std::pair<int, int>>, public PipelineProject {};

// Below a regular file no folder can exist, for root too.
TEST_P(UnwritableOutput, IsReported) {
  const auto [formatIndex, box] = GetParam();
  project.settings.formatIndex = formatIndex;
  WritePicture(dir / "source.png", 64, 48);
  WriteBytes(dir / "file", "x");
  const std::string output = dir / "file/gvra00000.jpg";
  EXPECT_FALSE(project.ProcessImage(0, false, false, dir / "source.png", box, box, output, ""));
  ASSERT_EQ(Report().size(), 1u);
  EXPECT_EQ(Report()[0].target, output);
  EXPECT_NE(Report()[0].reason.find("written"), std::string::npos) << ReportText();
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"file", "source.png"}));
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableOutput,
                         ::testing::Values(std::pair{0, 32}, std::pair{1, 32}, std::pair{4, 32},
                                           std::pair{0, 9999}));

TEST(BadInput, NamesWithBlanksQuotesUmlautsAndForeignBytesWork) {
  PipelineProject p;
  const std::string folder = p.dir / "Ordner \"mit\" 'Zeichen' ä \xFE/";
  std::filesystem::create_directory(folder);
  const std::string source = folder + "Bild \"1\" 'Grüße' \xFF\xE4.jpg";
  WritePicture(source, 64, 48);
  const std::string output = folder + "gvra00000 ö \"x\".jpg";
  p.project.iptcCaption = "<IMAGE>";
  EXPECT_TRUE(p.project.ProcessImage(90, true, false, source, 32, 32, output, "Grüße \xFF"));
  EXPECT_TRUE(p.project.report.Empty()) << p.ReportText();
  EXPECT_TRUE(Load(output));
  const std::string copy = folder + "gvrb00000 \xFF.jpg";
  EXPECT_TRUE(p.project.ProcessImage(0, false, false, source, 9999, 9999, copy, ""));
  EXPECT_EQ(ReadBytes(copy), ReadBytes(source));
}

// The content decides the type; the name only when the content says nothing.
TEST(BadInput, APictureNamedAsAnotherTypeConvertsByItsContent) {
  PipelineProject p;
  WritePicture(p.dir / "photo.jpg", 64, 48);
  std::filesystem::rename(p.dir / "photo.jpg", p.dir / "photo.png");
  WritePicture(p.dir / "drawing.png", 64, 48);
  std::filesystem::rename(p.dir / "drawing.png", p.dir / "drawing.jpg");
  const struct {
    std::string file;
    std::string formatName;
  } cases[] = {{"photo.png", "JPEG Image Format"}, {"drawing.jpg", "Portable Network Graphics"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(p.project.AddImage(p.dir / c.file, c.file, 80, 48, "/")) << c.file;
    EXPECT_EQ(p.project.items.back()->formatName, c.formatName);
    const std::string output = p.dir / ("out-" + c.file + ".jpg");
    EXPECT_TRUE(p.project.ProcessImage(0, false, false, p.dir / c.file, 32, 24, output, "")) << p.ReportText();
    EXPECT_TRUE(Load(output)) << c.file;
  }
  EXPECT_TRUE(p.project.report.Empty()) << p.ReportText();
  EXPECT_TRUE(p.project.importReport.Empty());
}

}  // namespace

// Pictures whose data ends before their header says: for each type a whole
// file passes the checks and decodes, and the same file cut short is refused
// before decoding, with the bytes it has and the bytes it promised. Fixtures
// are made by code: with FreeImage's writers where it has one, by hand where not.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/source_image.h"
#include "support/test_support.h"

namespace {

using testing_support::EnsureFreeImage;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// A file put together field by field.
class Fields {
 public:
  Fields& Little(std::uint64_t value, int length) {
    for (int i = 0; i < length; ++i) bytes_ += static_cast<char>(value >> (8 * i) & 0xFF);
    return *this;
  }
  Fields& Big(std::uint64_t value, int length) {
    for (int i = length - 1; i >= 0; --i) bytes_ += static_cast<char>(value >> (8 * i) & 0xFF);
    return *this;
  }
  Fields& Ordered(std::uint64_t value, int length, bool bigEndian) {
    return bigEndian ? Big(value, length) : Little(value, length);
  }
  Fields& Zeros(std::size_t count) {
    bytes_.append(count, '\0');
    return *this;
  }
  Fields& Text(const std::string& text) {
    bytes_ += text;
    return *this;
  }
  // `count` bytes of a pattern that no run-length coder shortens.
  Fields& Pixels(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes_ += static_cast<char>(i * 37 + 11);
    return *this;
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A gradient of `bpp` bits saved by FreeImage as `format`.
std::string Saved(FREE_IMAGE_FORMAT format, int bpp, int flags = 0, int width = 40, int height = 30) {
  EnsureFreeImage();
  Bitmap picture = testing_support::MakePicture(width, height);
  if (bpp == 8) picture.reset(FreeImage_ConvertToGreyscale(picture.get()));
  TempDir dir;
  const std::string path = dir / "saved";
  if (!picture || !FreeImage_Save(format, picture.get(), path.c_str(), flags)) return {};
  return ReadBytes(path);
}

// A bottom-up 24-bit BMP of 8 x 6, or top-down with a negative height.
std::string HandMadeBmp(bool topDown) {
  const int stride = 24, height = 6;
  Fields file;
  file.Text("BM").Little(54 + stride * height, 4).Little(0, 4).Little(54, 4);
  file.Little(40, 4).Little(8, 4).Little(topDown ? -height : height, 4).Little(1, 2).Little(24, 2);
  file.Little(0, 4).Little(0, 4).Little(2835, 4).Little(2835, 4).Little(0, 4).Little(0, 4);
  return file.Pixels(stride * height).Bytes();
}

// A PSD of 5 x 4 RGB with raw rows after three empty sections.
std::string RawPsd() {
  Fields file;
  file.Text("8BPS").Big(1, 2).Big(0, 6).Big(3, 2).Big(4, 4).Big(5, 4).Big(8, 2).Big(3, 2);
  file.Big(0, 4).Big(0, 4).Big(0, 4).Big(0, 2);
  return file.Pixels(3 * 4 * 5).Bytes();
}

// A TIFF of 6 x 4 RGB in two strips that follow its directory and arrays, as
// many writers lay them out (FreeImage puts the directory last).
std::string DirectoryFirstTiff(bool bigTiff, bool bigEndian) {
  const int width = 6, height = 4, stripBytes = width * 3 * 2;
  struct Entry {
    int tag, type;
    std::vector<std::uint64_t> values;
  };
  std::vector<Entry> entries = {{256, 3, {width}}, {257, 3, {height}}, {258, 3, {8, 8, 8}}, {259, 3, {1}},
                                {262, 3, {2}},     {273, 4, {0, 0}},   {277, 3, {3}},       {278, 3, {2}},
                                {279, 4, {stripBytes, stripBytes}},    {284, 3, {1}}};
  const std::size_t countSize = bigTiff ? 8 : 2, entrySize = bigTiff ? 20 : 12, valueSpace = bigTiff ? 8 : 4;
  const auto arrayBytes = [](const Entry& entry) { return entry.values.size() * (entry.type == 3 ? 2 : 4); };
  std::size_t at = (bigTiff ? 16 : 8) + countSize + entries.size() * entrySize + valueSpace;
  std::vector<std::size_t> arrayAt;
  for (const Entry& entry : entries) {
    arrayAt.push_back(arrayBytes(entry) > valueSpace ? at : 0);
    if (arrayBytes(entry) > valueSpace) at += arrayBytes(entry);
  }
  entries[5].values = {at, at + stripBytes};

  Fields file;
  file.Text(bigEndian ? "MM" : "II");
  if (bigTiff) {
    file.Ordered(43, 2, bigEndian).Ordered(8, 2, bigEndian).Ordered(0, 2, bigEndian).Ordered(16, 8, bigEndian);
  } else {
    file.Ordered(42, 2, bigEndian).Ordered(8, 4, bigEndian);
  }
  file.Ordered(entries.size(), countSize, bigEndian);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    file.Ordered(entry.tag, 2, bigEndian).Ordered(entry.type, 2, bigEndian);
    file.Ordered(entry.values.size(), bigTiff ? 8 : 4, bigEndian);
    if (arrayAt[i] != 0) {
      file.Ordered(arrayAt[i], valueSpace, bigEndian);
      continue;
    }
    for (const std::uint64_t value : entry.values) file.Ordered(value, entry.type == 3 ? 2 : 4, bigEndian);
    file.Ordered(0, valueSpace - arrayBytes(entry), bigEndian);
  }
  file.Ordered(0, valueSpace, bigEndian);  // no next directory
  for (const Entry& entry : entries) {
    if (arrayBytes(entry) <= valueSpace) continue;
    for (const std::uint64_t value : entry.values) file.Ordered(value, entry.type == 3 ? 2 : 4, bigEndian);
  }
  return file.Pixels(2 * stripBytes).Bytes();
}

// A DDS of 8 x 4 plain 32-bit pixels.
std::string PlainDds() {
  Fields file;
  file.Text("DDS ").Little(124, 4).Little(0x100F, 4).Little(4, 4).Little(8, 4).Little(32, 4);
  file.Little(0, 4).Little(0, 4).Zeros(44);
  file.Little(32, 4).Little(0x41, 4).Little(0, 4).Little(32, 4);
  file.Little(0x00FF0000, 4).Little(0x0000FF00, 4).Little(0x000000FF, 4).Little(0xFF000000, 4);
  file.Little(0x1000, 4).Little(0, 4).Little(0, 4).Little(0, 4).Little(0, 4);
  return file.Pixels(8 * 4 * 4).Bytes();
}

// A Sun raster of 7 x 3 plain 24-bit rows, each padded to 16 bits.
std::string SunRaster() {
  Fields file;
  file.Big(0x59A66A95, 4).Big(7, 4).Big(3, 4).Big(24, 4).Big(22 * 3, 4).Big(1, 4).Big(0, 4).Big(0, 4);
  return file.Pixels(22 * 3).Bytes();
}

// An SGI picture of 6 x 4 with 3 channels of one byte, verbatim or run-length
// coded with its table of rows.
std::string SgiPicture(bool runLength) {
  const int width = 6, rows = 4 * 3;
  Fields file;
  file.Big(474, 2).Big(runLength ? 1 : 0, 1).Big(1, 1).Big(3, 2).Big(width, 2).Big(4, 2).Big(3, 2);
  file.Big(0, 4).Big(255, 4).Big(0, 4);
  file.Zeros(512 - file.Size());
  if (!runLength) return file.Pixels(width * rows).Bytes();
  // Each row: one literal run of all its bytes, then the end mark.
  const int rowBytes = 1 + width + 1;
  for (int row = 0; row < rows; ++row) file.Big(512 + 8 * rows + row * rowBytes, 4);
  for (int row = 0; row < rows; ++row) file.Big(rowBytes, 4);
  for (int row = 0; row < rows; ++row) file.Big(0x80 | width, 1).Pixels(width).Big(0, 1);
  return file.Bytes();
}

// A 16 x 2 ILBM of one plane, rows not compressed.
std::string Ilbm() {
  Fields chunks;
  chunks.Text("ILBM");
  chunks.Text("BMHD").Big(20, 4).Big(16, 2).Big(2, 2).Big(0, 4).Big(1, 1).Big(0, 1).Big(0, 1).Big(0, 1);
  chunks.Big(0, 2).Big(1, 1).Big(1, 1).Big(16, 2).Big(2, 2);
  chunks.Text("CMAP").Big(6, 4).Big(0, 3).Big(0xFFFFFF, 3);
  chunks.Text("BODY").Big(4, 4).Big(0xF00F, 2).Big(0x0FF0, 2);
  return Fields().Text("FORM").Big(chunks.Size(), 4).Text(chunks.Bytes()).Bytes();
}

std::string Xbm() {
  std::string text = "#define mark_width 16\n#define mark_height 8\nstatic unsigned char mark_bits[] = {\n";
  for (int i = 0; i < 16; ++i) text += " 0x" + std::string(1, "0123456789abcdef"[i]) + "f,";
  return text + "\n};\n";
}

struct Truncation {
  const char* name;
  std::function<std::string()> make;
  FREE_IMAGE_FORMAT format;  // what the content shows
  int width, height;
  double kept;           // the part of the file the cut copy keeps
  bool promisesAll;      // the header accounts for every byte of the whole file
};

void PrintTo(const Truncation& c, std::ostream* out) { *out << c.name; }

class Truncated : public ::testing::TestWithParam<Truncation> {
 protected:
  TempDir dir_;
};

TEST_P(Truncated, WholePassesAndCutIsRefusedAsDamaged) {
  const Truncation& c = GetParam();
  EnsureFreeImage();
  const std::string whole = c.make();
  ASSERT_FALSE(whole.empty());
  // Named as a JPEG: the content decides the type.
  const std::string wholePath = dir_ / "whole.jpg";
  WriteBytes(wholePath, whole);
  ASSERT_EQ(SourceFormatOf(wholePath), c.format);
  DeclaredSize size;
  EXPECT_EQ(InspectSourceFile(wholePath, c.format, size), "");
  const SourceImage image = LoadSourceImage(wholePath, 0);
  ASSERT_TRUE(image.picture) << image.failure;
  EXPECT_EQ(image.width, c.width);
  EXPECT_EQ(image.height, c.height);
  EXPECT_EQ(image.warning, "");

  const std::size_t kept = static_cast<std::size_t>(whole.size() * c.kept);
  const std::string cutPath = dir_ / "cut.jpg";
  WriteBytes(cutPath, whole.substr(0, kept));
  const std::string reason = InspectSourceFile(cutPath, c.format, size);
  const std::string start = "is damaged: its picture data ends after " + std::to_string(kept) + " of ";
  EXPECT_EQ(reason.rfind(start, 0), 0u) << reason;
  if (c.promisesAll) {
    EXPECT_EQ(reason, start + std::to_string(whole.size()) + " bytes");
  }
  const SourceImage refused = LoadSourceImage(cutPath, 0);
  EXPECT_FALSE(refused.picture);
  EXPECT_EQ(refused.failure, reason);
}

INSTANTIATE_TEST_SUITE_P(
    Types, Truncated,
    ::testing::Values(
        Truncation{"Bmp24", [] { return Saved(FIF_BMP, 24); }, FIF_BMP, 40, 30, 0.5, true},
        Truncation{"BmpGrey", [] { return Saved(FIF_BMP, 8); }, FIF_BMP, 40, 30, 0.5, true},
        Truncation{"BmpTopDown", [] { return HandMadeBmp(true); }, FIF_BMP, 8, 6, 0.9, true},
        Truncation{"Tga", [] { return Saved(FIF_TARGA, 24); }, FIF_TARGA, 40, 30, 0.5, false},
        Truncation{"PsdRunLength", [] { return Saved(FIF_PSD, 24); }, FIF_PSD, 40, 30, 0.5, true},
        Truncation{"PsdRunLengthNearlyWhole", [] { return Saved(FIF_PSD, 24); }, FIF_PSD, 40, 30, 0.97, true},
        Truncation{"PsdRaw", RawPsd, FIF_PSD, 5, 4, 0.8, true},
        Truncation{"TiffLittleEndian", [] { return DirectoryFirstTiff(false, false); }, FIF_TIFF, 6, 4, 0.8, true},
        Truncation{"TiffBigEndian", [] { return DirectoryFirstTiff(false, true); }, FIF_TIFF, 6, 4, 0.8, true},
        Truncation{"BigTiff", [] { return DirectoryFirstTiff(true, false); }, FIF_TIFF, 6, 4, 0.8, true},
        Truncation{"PpmBinary", [] { return Saved(FIF_PPMRAW, 24); }, FIF_PBM, 40, 30, 0.5, true},
        Truncation{"PgmBinary", [] { return Saved(FIF_PGMRAW, 8); }, FIF_PBM, 40, 30, 0.5, true},
        Truncation{"PgmText", [] { return Saved(FIF_PGM, 8, PNM_SAVE_ASCII); }, FIF_PBM, 40, 30, 0.2, false},
        Truncation{"Ico", [] { return Saved(FIF_ICO, 24, 0, 32, 32); }, FIF_ICO, 32, 32, 0.5, true},
        Truncation{"Dds", PlainDds, FIF_DDS, 8, 4, 0.8, true},
        Truncation{"SunRaster", SunRaster, FIF_RAS, 7, 3, 0.8, true},
        Truncation{"SgiVerbatim", [] { return SgiPicture(false); }, FIF_SGI, 6, 4, 0.9, true},
        Truncation{"SgiRunLength", [] { return SgiPicture(true); }, FIF_SGI, 6, 4, 0.9, true},
        Truncation{"Ilbm", Ilbm, FIF_LBM, 16, 2, 0.9, true},
        Truncation{"Koala", [] { return std::string("\x00\x60", 2) + std::string(10001, '\x11'); }, FIF_KOALA, 320,
                   200, 0.5, true},
        Truncation{"Xbm", Xbm, FIF_XBM, 16, 8, 0.9, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A few kilobytes whose header claims 16000 x 16000 pixels (fewer than the
// largest size decoded) made FreeImage fill 768 MB with black.
TEST(TruncatedPicture, ABmpClaimingSixteenThousandSquareWithThreeKilobytesIsRefused) {
  EnsureFreeImage();
  TempDir dir;
  Fields file;
  file.Text("BM").Little(54 + 3000, 4).Little(0, 4).Little(54, 4);
  file.Little(40, 4).Little(16000, 4).Little(16000, 4).Little(1, 2).Little(24, 2);
  file.Little(0, 4).Little(0, 4).Little(2835, 4).Little(2835, 4).Little(0, 4).Little(0, 4).Pixels(3000);
  WriteBytes(dir / "bomb.bmp", file.Bytes());
  const SourceImage image = LoadSourceImage(dir / "bomb.bmp", 0);
  EXPECT_FALSE(image.picture);
  EXPECT_EQ(image.failure, "is damaged: its picture data ends after 3054 of 768000054 bytes");
}

// Run-length coded TGA data has no length in its header; FreeImage decodes a
// cut one with a message, which is the picture's warning.
TEST(TruncatedPicture, ACutRunLengthTgaLoadsWithAWarning) {
  EnsureFreeImage();
  TempDir dir;
  const std::string whole = Saved(FIF_TARGA, 24, TARGA_SAVE_RLE);
  WriteBytes(dir / "cut.tga", whole.substr(0, whole.size() * 3 / 4));
  const SourceImage image = LoadSourceImage(dir / "cut.tga", 0);
  ASSERT_TRUE(image.picture) << image.failure;
  EXPECT_NE(image.warning, "");
}

}  // namespace

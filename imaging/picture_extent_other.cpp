// The bytes promised by the headers of the rarer types FreeImage recognises by
// content (a DDS or a PCX named photo.jpg is decoded as what it is): DDS, ICO,
// IFF, Koala, PCX, Sun raster, SGI and XBM. PICT and camera raw files are not
// checked: their layouts tell no length short of decoding them.
#include <algorithm>
#include <string>

#include "imaging/picture_extent.h"

namespace {

using Extent = std::optional<PictureExtent>;

PictureExtent Exact(std::uint64_t bytes) { return {bytes, true}; }
PictureExtent AtLeast(std::uint64_t bytes) { return {bytes, false}; }

std::uint64_t Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// A 128-byte header, then the first picture: blocks of 4 x 4 pixels (8 bytes
// each for DXT1, 16 for DXT3 and DXT5) or plain pixels.
Extent DdsExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 128);
  if (h.size() < 128 || h.compare(0, 4, "DDS ") != 0) return std::nullopt;
  const std::uint64_t height = Little32(h, 12), width = Little32(h, 16);
  const std::uint32_t flags = Little32(h, 80);
  constexpr std::uint32_t kFourCc = 0x4, kRgb = 0x40;
  if (flags & kFourCc) {
    const std::string code = h.substr(84, 4);
    const std::uint64_t blockBytes = code == "DXT1" ? 8 : code == "DXT3" || code == "DXT5" ? 16 : 0;
    if (blockBytes == 0) return std::nullopt;
    return Exact(128 + (width + 3) / 4 * ((height + 3) / 4) * blockBytes);
  }
  if (flags & kRgb) return Exact(SaturatingSum(128, SaturatingProduct(width * height, Little32(h, 88) / 8)));
  return std::nullopt;
}

// A directory of pictures, each with its size and offset.
Extent IcoExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 6);
  if (h.size() < 6 || Little16(h, 0) != 0) return std::nullopt;
  const std::uint64_t pictures = Little16(h, 4);
  const std::uint64_t directoryEnd = 6 + 16 * pictures;
  if (directoryEnd > file.Size()) return Exact(directoryEnd);
  const std::string directory = file.Read(6, static_cast<std::size_t>(16 * pictures));
  std::uint64_t extent = directoryEnd;
  for (std::size_t entry = 0; entry < directory.size(); entry += 16) {
    extent = std::max(extent, std::uint64_t{Little32(directory, entry + 12)} + Little32(directory, entry + 8));
  }
  return Exact(extent);
}

// "FORM", the length of what follows, then the chunks.
Extent IffExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 8);
  if (h.size() < 8 || h.compare(0, 4, "FORM") != 0) return std::nullopt;
  return Exact(8 + std::uint64_t{Big32(h, 4)});
}

// A 128-byte header, the rows of every plane, run-length coded (a run of up
// to 63 bytes in two) or plain, then a 256-colour palette at the end.
Extent PcxExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 128);
  if (h.size() < 128 || Byte(h, 0) != 0x0A) return std::nullopt;
  const std::uint64_t top = Little16(h, 6), bottom = Little16(h, 10);
  if (bottom < top) return std::nullopt;
  const std::uint64_t data = Byte(h, 65) * std::uint64_t{Little16(h, 66)} * (bottom - top + 1);
  const std::uint64_t palette = Byte(h, 1) == 5 && Byte(h, 3) == 8 && Byte(h, 65) == 1 ? 769 : 0;
  if (Byte(h, 2) == 0) return Exact(128 + data + palette);
  return AtLeast(128 + (data + 62) / 63 * 2 + palette);
}

// A 32-byte header, the colour map, then rows padded to 16 bits, plain or
// run-length coded (a run of up to 256 bytes in three).
Extent SunRasterExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 32);
  if (h.size() < 32 || Big32(h, 0) != 0x59A66A95) return std::nullopt;
  const std::uint64_t rowBits = SaturatingProduct(Big32(h, 4), Big32(h, 12));
  const std::uint64_t data = SaturatingProduct((rowBits / 16 + (rowBits % 16 != 0 ? 1 : 0)) * 2, Big32(h, 8));
  const std::uint64_t head = 32 + std::uint64_t{Big32(h, 28)};
  switch (Big32(h, 20)) {
    case 0:
    case 1:
    case 3:
      return Exact(SaturatingSum(head, data));
    case 2:
      return AtLeast(head + data / 256 * 3);
    default:
      return std::nullopt;
  }
}

// A 512-byte header, then the rows of each channel: plain, or run-length coded
// with a table of every row's offset and length.
Extent SgiExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 12);
  if (h.size() < 12 || Big16(h, 0) != 474) return std::nullopt;
  const std::uint32_t dimensions = Big16(h, 4);
  const std::uint64_t width = Big16(h, 6);
  const std::uint64_t rows = (dimensions >= 2 ? Big16(h, 8) : 1) * std::uint64_t{dimensions >= 3 ? Big16(h, 10) : 1u};
  if (Byte(h, 2) == 0) return Exact(512 + width * rows * Byte(h, 3));
  const std::uint64_t tablesEnd = 512 + 8 * rows;
  if (tablesEnd > file.Size()) return Exact(tablesEnd);
  const std::string tables = file.Read(512, static_cast<std::size_t>(8 * rows));
  std::uint64_t extent = tablesEnd;
  for (std::size_t row = 0; row < rows; ++row) {
    extent = std::max(extent, std::uint64_t{Big32(tables, 4 * row)} + Big32(tables, 4 * (rows + row)));
  }
  return Exact(extent);
}

// C text whose array ends with "}"; FreeImage's reader loops for ever on a
// file cut before it. The length is not told, only that more was to come.
Extent XbmExtent(const platform::RegularFile& file) {
  const std::uint64_t tailLength = std::min<std::uint64_t>(file.Size(), 64);
  std::string tail = file.Read(file.Size() - tailLength, static_cast<std::size_t>(tailLength));
  while (!tail.empty() && (tail.back() == ';' || tail.back() == ' ' || tail.back() == '\t' ||
                           tail.back() == '\n' || tail.back() == '\r')) {
    tail.pop_back();
  }
  if (!tail.empty() && tail.back() == '}') return std::nullopt;
  return AtLeast(file.Size() + 1);
}

}  // namespace

std::optional<PictureExtent> PromisedExtentOfOtherType(const platform::RegularFile& file, FREE_IMAGE_FORMAT format) {
  switch (format) {
    case FIF_DDS:
      return DdsExtent(file);
    case FIF_ICO:
      return IcoExtent(file);
    case FIF_LBM:
      return IffExtent(file);
    case FIF_KOALA:
      return Exact(2 + 10001);  // load address and the picture's fixed layout
    case FIF_PCX:
      return PcxExtent(file);
    case FIF_RAS:
      return SunRasterExtent(file);
    case FIF_SGI:
      return SgiExtent(file);
    case FIF_XBM:
      return XbmExtent(file);
    default:
      return std::nullopt;
  }
}

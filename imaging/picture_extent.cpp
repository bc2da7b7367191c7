// The bytes promised by the headers of the types the import lists by name
// (BMP, PSD, TIFF) and of TGA and PNM, which FreeImage finds by content.
#include "imaging/picture_extent.h"

#include <algorithm>
#include <string>

namespace {

using Extent = std::optional<PictureExtent>;

PictureExtent Exact(std::uint64_t bytes) { return {bytes, true}; }
PictureExtent AtLeast(std::uint64_t bytes) { return {bytes, false}; }

std::uint64_t Magnitude(std::uint32_t field) {
  const std::int64_t value = static_cast<std::int32_t>(field);
  return static_cast<std::uint64_t>(value < 0 ? -value : value);
}

// Rows padded to four bytes from the pixel data offset. Run-length coded rows
// (RLE4, RLE8) have no fixed length, and FreeImage fails them when they end
// early.
Extent BmpExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 54);
  if (h.size() < 26 || h.compare(0, 2, "BM") != 0) return std::nullopt;
  const std::uint64_t offset = Little32(h, 10);
  const std::uint32_t infoSize = Little32(h, 14);
  const bool os2 = infoSize == 12;  // OS/2 1.x: 16-bit sizes
  if (!os2 && (infoSize < 16 || h.size() < 14 + std::min<std::size_t>(infoSize, 40))) return std::nullopt;
  const std::uint64_t width = os2 ? Little16(h, 18) : Magnitude(Little32(h, 18));
  const std::uint64_t height = os2 ? Little16(h, 20) : Magnitude(Little32(h, 22));
  const std::uint64_t bits = Little16(h, os2 ? 24 : 28);
  const std::uint32_t compression = infoSize >= 20 ? Little32(h, 30) : 0;
  constexpr std::uint32_t kPlain = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression != kPlain && compression != kBitFields && compression != kAlphaBitFields) return std::nullopt;
  const std::uint64_t rowBits = SaturatingProduct(width, bits);
  const std::uint64_t stride = (rowBits / 32 + (rowBits % 32 != 0 ? 1 : 0)) * 4;
  return Exact(SaturatingSum(offset, SaturatingProduct(stride, height)));
}

// Header, identification, colour map, then the pixels; a run-length packet
// holds one pixel at least for up to 128.
Extent TargaExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 18);
  if (h.size() < 18) return std::nullopt;
  const auto byte = [&](std::size_t at) { return static_cast<std::uint64_t>(static_cast<unsigned char>(h[at])); };
  const std::uint64_t mapBytes = byte(1) == 1 ? Little16(h, 5) * ((byte(7) + 7) / 8) : 0;
  const std::uint64_t head = 18 + byte(0) + mapBytes;
  const std::uint64_t pixels = std::uint64_t{Little16(h, 12)} * Little16(h, 14);
  const std::uint64_t pixelBytes = (byte(16) + 7) / 8;
  switch (byte(2)) {
    case 1:
    case 2:
    case 3:
      return Exact(head + pixels * pixelBytes);
    case 9:
    case 10:
    case 11:
      return AtLeast(head + (pixels + 127) / 128 * (1 + pixelBytes));
    default:
      return std::nullopt;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// P1 to P6: width, height and (but for bitmaps) the largest sample as
// decimal numbers between blanks and comments; binary samples of two bytes
// above 255. A plain (text) sample takes a digit and a blank at least.
Extent PnmExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 4096);
  if (h.size() < 3 || h[0] != 'P' || h[1] < '1' || h[1] > '6') return std::nullopt;
  const int kind = h[1] - '0';
  const bool bitmap = kind == 1 || kind == 4;
  std::uint64_t numbers[3] = {};
  std::size_t at = 2;
  for (int i = 0; i < (bitmap ? 2 : 3); ++i) {
    while (at < h.size() && (IsBlank(h[at]) || h[at] == '#')) {
      if (h[at] == '#') {
        while (at < h.size() && h[at] != '\n' && h[at] != '\r') ++at;
      } else {
        ++at;
      }
    }
    if (at == h.size() || !IsDigit(h[at])) return std::nullopt;
    for (; at < h.size() && IsDigit(h[at]); ++at) {
      numbers[i] = std::min<std::uint64_t>(numbers[i] * 10 + (h[at] - '0'), 1u << 30);
    }
  }
  const std::uint64_t width = numbers[0], height = numbers[1];
  const std::uint64_t samples = width * height * (kind == 3 || kind == 6 ? 3 : 1);
  switch (kind) {
    case 1:
      return AtLeast(at + samples);
    case 2:
    case 3:
      return AtLeast(at + 2 * samples);
    case 4:
      return Exact(at + 1 + (width + 7) / 8 * height);
    default:
      return Exact(at + 1 + samples * (numbers[2] > 255 ? 2 : 1));
  }
}

// Header, then three sections each after its length (colour mode data, image
// resources, layers and masks), then the merged picture: raw rows, or a table
// of the rows' run-length coded sizes followed by the rows. The large document
// format (version 2) has longer lengths.
Extent PsdExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 26);
  if (h.size() < 26 || h.compare(0, 4, "8BPS") != 0) return std::nullopt;
  const std::uint32_t version = Big16(h, 4);
  if (version != 1 && version != 2) return std::nullopt;
  const std::uint64_t rows = std::uint64_t{Big16(h, 12)} * Big32(h, 14);
  const std::uint64_t width = Big32(h, 18), depth = Big16(h, 22);
  std::uint64_t at = 26;
  for (const std::size_t lengthSize : {std::size_t{4}, std::size_t{4}, std::size_t{version == 2 ? 8u : 4u}}) {
    const std::string length = file.Read(at, lengthSize);
    if (length.size() < lengthSize) return Exact(SaturatingSum(at, lengthSize));
    at = SaturatingSum(at + lengthSize, UnsignedField(length, 0, lengthSize, true));
  }
  const std::string compression = file.Read(at, 2);
  if (compression.size() < 2) return Exact(SaturatingSum(at, 2));
  at += 2;
  const std::uint64_t rowBytes = depth == 1 ? (width + 7) / 8 : width * (depth / 8);
  switch (Big16(compression, 0)) {
    case 0:
      return Exact(SaturatingSum(at, SaturatingProduct(rows, rowBytes)));
    case 1: {
      const std::size_t countSize = version == 2 ? 4 : 2;
      const std::uint64_t tableEnd = SaturatingSum(at, SaturatingProduct(rows, countSize));
      if (tableEnd > file.Size()) return Exact(tableEnd);
      const std::string table = file.Read(at, static_cast<std::size_t>(rows * countSize));
      std::uint64_t data = 0;
      for (std::size_t i = 0; i < table.size(); i += countSize) data += UnsignedField(table, i, countSize, true);
      return Exact(tableEnd + data);
    }
    default:
      return AtLeast(at);
  }
}

// One array of a TIFF directory entry: where its values are and how long each is.
struct TiffArray {
  bool seen = false;
  std::uint64_t count = 0;
  std::size_t valueSize = 0;
  std::uint64_t offset = 0;  // of the values, when they are not in the entry
  std::string inEntry;       // the values, when they fit in the entry
};

// The first directory's strip (or tile) offsets and byte counts: the data
// they point at must lie in the file, and so must the directory and arrays.
// Classic TIFF and BigTIFF, either byte order.
Extent TiffExtent(const platform::RegularFile& file) {
  const std::string h = file.Read(0, 16);
  if (h.size() < 8 || (h.compare(0, 2, "II") != 0 && h.compare(0, 2, "MM") != 0)) return std::nullopt;
  const bool bigEndian = h[0] == 'M';
  const auto field = [&](const std::string& bytes, std::size_t at, std::size_t length) {
    return UnsignedField(bytes, at, length, bigEndian);
  };
  const std::uint64_t version = field(h, 2, 2);
  const bool big = version == 43;
  if ((version != 42 && !big) || (big && h.size() < 16)) return std::nullopt;
  const std::size_t countSize = big ? 8 : 2, entrySize = big ? 20 : 12, valueSpace = big ? 8 : 4;
  const std::uint64_t directory = big ? field(h, 8, 8) : field(h, 4, 4);
  const std::string countBytes = file.Read(directory, countSize);
  if (countBytes.size() < countSize) return Exact(SaturatingSum(directory, countSize));
  const std::uint64_t entries = field(countBytes, 0, countSize);
  const std::uint64_t tableEnd = SaturatingSum(directory + countSize, SaturatingProduct(entries, entrySize));
  if (tableEnd > file.Size()) return Exact(tableEnd);
  const std::string table = file.Read(directory + countSize, static_cast<std::size_t>(entries * entrySize));

  TiffArray offsets, counts;
  for (std::size_t entry = 0; entry < table.size(); entry += entrySize) {
    const std::uint64_t tag = field(table, entry, 2);
    TiffArray* array = tag == 273 || tag == 324 ? &offsets : tag == 279 || tag == 325 ? &counts : nullptr;
    if (!array || array->seen) continue;  // libtiff, too, keeps the first of a repeated tag
    array->seen = true;
    const std::uint64_t type = field(table, entry + 2, 2);
    array->valueSize = type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : 0;
    array->count = field(table, entry + 4, big ? 8 : 4);
    const std::size_t value = entry + (big ? 12 : 8);
    if (SaturatingProduct(array->count, array->valueSize) <= valueSpace) {
      array->inEntry = table.substr(value, valueSpace);
    } else {
      array->offset = field(table, value, valueSpace);
    }
  }
  if (offsets.valueSize == 0 || counts.valueSize == 0) return std::nullopt;
  std::uint64_t extent = tableEnd;
  std::string values[2];
  for (int i = 0; i < 2; ++i) {
    const TiffArray& array = i == 0 ? offsets : counts;
    if (!array.inEntry.empty()) {
      values[i] = array.inEntry;
      continue;
    }
    const std::uint64_t end = SaturatingSum(array.offset, SaturatingProduct(array.count, array.valueSize));
    if (end > file.Size()) return Exact(end);
    values[i] = file.Read(array.offset, static_cast<std::size_t>(array.count * array.valueSize));
  }
  const std::uint64_t pieces = std::min(offsets.count, counts.count);
  for (std::uint64_t i = 0; i < pieces; ++i) {
    const std::uint64_t start = field(values[0], i * offsets.valueSize, offsets.valueSize);
    const std::uint64_t length = field(values[1], i * counts.valueSize, counts.valueSize);
    if (length > 0) extent = std::max(extent, SaturatingSum(start, length));
  }
  return Exact(extent);
}

}  // namespace

std::optional<PictureExtent> PromisedExtent(const platform::RegularFile& file, FREE_IMAGE_FORMAT format) {
  if (!file.IsOpen()) return std::nullopt;
  switch (format) {
    case FIF_BMP:
      return BmpExtent(file);
    case FIF_TARGA:
      return TargaExtent(file);
    case FIF_PBM:
    case FIF_PBMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PPM:
    case FIF_PPMRAW:
      return PnmExtent(file);
    case FIF_PSD:
      return PsdExtent(file);
    case FIF_TIFF:
      return TiffExtent(file);
    default:
      return PromisedExtentOfOtherType(file, format);
  }
}

// EXIF blocks read through FreeImage's JPEG reader (see exif_block.h).
#include "imaging/exif_block.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"

namespace imaging {
namespace {

// A one-pixel JPEG, so that the block can ride in its APP1 segment.
std::string TinyJpeg() {
  // This builds a real one-pixel JPEG in memory. It returns an empty string if allocating or
  // saving fails.
  const Bitmap pixel(FreeImage_Allocate(1, 1, 24));
  MemoryStream memory(FreeImage_OpenMemory());
  if (!pixel || !memory || !FreeImage_SaveToMemory(FIF_JPEG, pixel.get(), memory.get(), JPEG_BASELINE)) return {};
  BYTE* data = nullptr;
  DWORD size = 0;
  FreeImage_AcquireMemory(memory.get(), &data, &size);
  // The bytes are copied out because the acquired buffer belongs to the memory stream.
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Values are written little-endian to match the "II" header: 0x0112 becomes the bytes 12 01.
void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One directory entry before its values are placed.
struct Entry {
  std::uint16_t tag = 0;
  std::uint16_t type = 0;  // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
  std::uint32_t count = 0;
  std::string values;  // little-endian bytes
};

// The count includes the terminating NUL, which is added to the values.
Entry Ascii(std::uint16_t tag, const std::string& text) {
  return {tag, 2, static_cast<std::uint32_t>(text.size() + 1), text + '\0'};
}
Entry Short(std::uint16_t tag, int value) {
  Entry entry{tag, 3, 1, {}};
  Put16(entry.values, static_cast<std::uint32_t>(value));
  return entry;
}
// Example: 0.004 s gives 1/value = 250, which is close to whole, so it is stored as 1/250. An
// f-number of 2.8 is not below 1, so it is stored as 2800/1000.
Entry Rational(std::uint16_t tag, double value) {
  Entry entry{tag, 5, 1, {}};
  // Exposure times below a second read best as 1/n.
  std::uint32_t numerator = 0, denominator = 1;
  if (value > 0 && value < 1 && std::abs(1 / value - std::round(1 / value)) < 1e-3) {
    numerator = 1;
    denominator = static_cast<std::uint32_t>(std::lround(1 / value));
  } else {
    denominator = 1000;
    numerator = static_cast<std::uint32_t>(std::lround(value * denominator));
  }
  Put32(entry.values, numerator);
  Put32(entry.values, denominator);
  return entry;
}

// Writes a directory at the end of `out` (whose start is offset 0) with its
// values after it; the entry `linkTag`, when present, points at `linkOffset`.
void WriteDirectory(std::string& out, const std::vector<Entry>& entries, std::uint16_t linkTag,
                    std::uint32_t linkOffset) {
  // Values start after the entry count (2 bytes), 12 bytes per entry and the 4-byte next-directory
  // link. Five entries at offset 8 put them at 8 + 2 + 60 + 4 = 74.
  const std::size_t valuesAt = out.size() + 2 + entries.size() * 12 + 4;
  std::string values;
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  for (const Entry& entry : entries) {
    Put16(out, entry.tag);
    Put16(out, entry.type);
    Put32(out, entry.count);
    // The link entry's placeholder value is replaced by the given offset.
    if (entry.tag == linkTag) {
      Put32(out, linkOffset);
    } else if (entry.values.size() <= 4) {
      std::string inPlace = entry.values;
      inPlace.resize(4, '\0');
      out += inPlace;
    } else {
      Put32(out, static_cast<std::uint32_t>(valuesAt + values.size()));
      values += entry.values;
      if (values.size() % 2) values += '\0';
    }
  }
  // A next-directory offset of 0 ends the chain.
  Put32(out, 0);
  out += values;
}

// This must follow WriteDirectory's layout byte for byte, padding included. Otherwise exifAt would
// not point at where the second directory actually starts.
std::size_t DirectorySize(const std::vector<Entry>& entries) {
  std::size_t size = 2 + entries.size() * 12 + 4;
  for (const Entry& entry : entries) {
    if (entry.values.size() > 4) size += entry.values.size() + entry.values.size() % 2;
  }
  return size;
}

}  // namespace

bool AttachExifBlock(FIBITMAP* picture, std::string_view tiff) {
  // The block is accepted with or without its "Exif\0\0" prefix.
  if (tiff.substr(0, 6) == std::string_view("Exif\0\0", 6)) tiff.remove_prefix(6);
  if (!picture || tiff.size() < 8 || (tiff.substr(0, 4) != std::string_view("II*\0", 4) && tiff.substr(0, 4) != std::string_view("MM\0*", 4)))
    return false;
  // The APP1 length field is 16 bits and counts its own 2 bytes and the 6-byte prefix.
  constexpr std::size_t kLargestSegment = 0xFFFF - 2 - 6;
  if (tiff.size() > kLargestSegment) return false;
  std::string jpeg = TinyJpeg();
  if (jpeg.size() < 2) return false;
  std::string segment = "\xFF\xE1";
  const std::size_t length = 2 + 6 + tiff.size();
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment.append("Exif\0\0", 6);
  segment.append(tiff);
  // The segment goes right after the two-byte start-of-image marker, so FreeImage's reader meets
  // it first.
  jpeg.insert(2, segment);
  MemoryStream memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())));
  if (!memory) return false;
  // With FIF_LOAD_NOPIXELS only the header and metadata are parsed, and the parsed EXIF is then
  // cloned onto `picture`.
  const Bitmap carrier(FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), FIF_LOAD_NOPIXELS));
  if (!carrier) return false;
  return FreeImage_CloneMetadata(picture, carrier.get()) == TRUE;
}

std::string ExifBlockOf(const CameraValues& values) {
  constexpr std::uint16_t kExifPointer = 34665;
  std::vector<Entry> main;
  if (!values.make.empty()) main.push_back(Ascii(271, values.make));
  if (!values.model.empty()) main.push_back(Ascii(272, values.model));
  main.push_back(Short(274, values.orientation));
  if (!values.dateTime.empty()) main.push_back(Ascii(306, values.dateTime));
  // This is a placeholder for the pointer to the second directory. WriteDirectory fills it in with
  // exifAt.
  main.push_back({kExifPointer, 4, 1, std::string(4, '\0')});

  std::vector<Entry> exif;
  if (values.exposureSeconds > 0) exif.push_back(Rational(33434, values.exposureSeconds));
  if (values.fNumber > 0) exif.push_back(Rational(33437, values.fNumber));
  if (values.isoSpeed > 0) exif.push_back(Short(34855, values.isoSpeed));
  if (!values.dateTime.empty()) exif.push_back(Ascii(36867, values.dateTime));
  if (values.focalLength > 0) exif.push_back(Rational(37386, values.focalLength));

  // This is a little-endian TIFF header whose first directory begins at offset 8, directly after
  // it.
  std::string out = "II*";
  out += '\0';
  Put32(out, 8);
  const std::uint32_t exifAt = static_cast<std::uint32_t>(8 + DirectorySize(main));
  WriteDirectory(out, main, kExifPointer, exifAt);
  // Link tag 0 matches no entry here, so every value is written as it stands.
  WriteDirectory(out, exif, 0, 0);
  return out;
}

}  // namespace imaging

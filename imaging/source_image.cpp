// Source pictures: file checks, the declared size read from the header before
// decoding, and loading at 24 bits per pixel with the library's reasons.
#include "imaging/source_image.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "imaging/byte_fields.h"
#include "imaging/colour_to_srgb.h"
#include "imaging/decode_source.h"
#include "imaging/freeimage_messages.h"
#include "imaging/jpeg_header.h"
#include "imaging/picture_extent.h"
#include "imaging/picture_tools.h"
#include "imaging/source_formats.h"
#include "imaging/webp_metadata.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Why a file with these facts must not be opened, or an empty text.
std::string TypeRefusal(const platform::FileFacts& facts) {
  if (facts.error != 0) return "cannot be found: " + ErrnoText(facts.error);
  if (facts.kind == platform::FileKind::Folder) return "is a folder, not a picture file";
  if (facts.kind != platform::FileKind::Regular) return "is not a regular file";
  return {};
}

}  // namespace

std::string FileTypeRefusal(const std::string& path) { return TypeRefusal(platform::FileFactsOf(path)); }

namespace {

// A regular, non-empty file that this process can open for reading.
std::string CheckFile(const std::string& path) {
  const platform::FileFacts facts = platform::FileFactsOf(path);
  if (std::string refusal = TypeRefusal(facts); !refusal.empty()) return refusal;
  if (facts.size == 0) return "is empty";
  const platform::RegularFile file(path);
  if (file.IsOpen()) return {};
  return file.Error() != 0 ? "cannot be opened: " + ErrnoText(file.Error()) : "is not a regular file";
}

int LittleEndian16(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

// FreeImage decodes a GIF to get its size. The logical screen and the first
// image descriptor are read here instead; the decoder allocates the latter.
std::optional<DeclaredSize> ReadGifSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[13];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  const std::string signature(reinterpret_cast<char*>(header), 6);
  if (signature != "GIF87a" && signature != "GIF89a") return std::nullopt;
  DeclaredSize size{LittleEndian16(header + 6), LittleEndian16(header + 8)};
  if (header[10] & 0x80) in.ignore(3 * (2 << (header[10] & 7)));
  for (;;) {
    const int block = in.get();
    if (block == 0x2C) {
      unsigned char descriptor[8];
      if (!in.read(reinterpret_cast<char*>(descriptor), sizeof descriptor)) break;
      size.width = std::max(size.width, LittleEndian16(descriptor + 4));
      size.height = std::max(size.height, LittleEndian16(descriptor + 6));
      break;
    }
    if (!in || block != 0x21) break;
    in.get();  // extension label
    for (int length = in.get(); in && length > 0; length = in.get()) in.ignore(length);
  }
  return size;
}

int BigEndian32(const unsigned char* bytes) {
  const std::uint32_t value = (std::uint32_t{bytes[0]} << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
  return value > 0x7FFFFFFFu ? 0 : static_cast<int>(value);
}

// FreeImage's PSD reader goes wrong on damaged files even for the header
// alone, and the header is 26 bytes: signature, version, six reserved bytes,
// channels, then height and width.
std::optional<DeclaredSize> ReadPsdSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[26];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  if (std::string(reinterpret_cast<char*>(header), 4) != "8BPS") return std::nullopt;
  return DeclaredSize{BigEndian32(header + 18), BigEndian32(header + 14)};
}

// The picture's header and metadata without its pixels; a JPEG's from the
// bytes before its compressed data only.
Bitmap LoadHeaderOnly(const std::string& path, FREE_IMAGE_FORMAT format) {
  if (imaging::HasOwnHeaderReader(format)) return imaging::DecodeSourceHeader(path, format).picture;
  if (format == FIF_WEBP) {
    Bitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (header) imaging::AttachWebpMetadata(header.get(), imaging::WebpFileBytes(path));
    return header;
  }
  if (format != FIF_JPEG) return Bitmap(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
  std::string head = JpegHeaderBytes(path);
  if (head.empty()) {
    char start[2] = {};
    std::ifstream(path, std::ios::binary).read(start, 2);
    // Without its start marker the library refuses the file at once, in its own words.
    if (start[0] != '\xFF' || start[1] != '\xD8') return Bitmap(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    // Told like the library's own reasons, so that callers name it alike.
    FreeImage_OutputMessageProc(FIF_JPEG, "its markers break off before the picture data");
    return {};
  }
  MemoryStream memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(head.data()), static_cast<DWORD>(head.size())));
  return memory ? Bitmap(FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), FIF_LOAD_NOPIXELS)) : Bitmap();
}

std::optional<DeclaredSize> ReadHeaderSize(const std::string& path, FREE_IMAGE_FORMAT format) {
  const Bitmap header = LoadHeaderOnly(path, format);
  if (!header) return std::nullopt;
  return DeclaredSize{static_cast<int>(FreeImage_GetWidth(header.get())),
                      static_cast<int>(FreeImage_GetHeight(header.get()))};
}

// Pictures of other types and depths (palettes, 16 bits per channel, grey
// levels) become plain 24-bit pictures.
Bitmap To24Bits(Bitmap picture) {
  if (FreeImage_GetImageType(picture.get()) == FIT_BITMAP && FreeImage_GetBPP(picture.get()) == 24)
    return picture;
  Bitmap converted(FreeImage_ConvertTo24Bits(picture.get()));
  if (converted || FreeImage_GetImageType(picture.get()) == FIT_BITMAP) return converted;
  Bitmap standard(FreeImage_ConvertToStandardType(picture.get(), TRUE));
  if (!standard) return standard;
  return Bitmap(FreeImage_ConvertTo24Bits(standard.get()));
}

std::string Joined(const std::string& text, const std::string& detail) {
  return detail.empty() ? text : text + ": " + detail;
}

// The size the header declares must be one this program decodes. Formats
// whose header FreeImage cannot read alone (besides GIF and PSD) pass.
std::string CheckDeclaredSize(const std::string& path, FREE_IMAGE_FORMAT format, DeclaredSize& size) {
  std::optional<DeclaredSize> declared;
  FreeImageMessages messages;
  if (imaging::HasOwnHeaderReader(format)) {
    // These readers refuse an absurd size themselves, in this program's words.
    imaging::DecodedSource header = imaging::DecodeSourceHeader(path, format);
    if (!header.picture) return header.failure;
    declared = DeclaredSize{header.width, header.height};
  } else if (format == FIF_GIF) {
    declared = ReadGifSize(path);
  } else if (format == FIF_PSD) {
    declared = ReadPsdSize(path);
  } else if (FreeImage_FIFSupportsNoPixels(format)) {
    declared = ReadHeaderSize(path, format);
  } else {
    return {};
  }
  if (!declared) return Joined("is not a readable " + FormatNameOf(format) + " file", messages.Text());
  if (std::string refusal = imaging::SizeRefusal(declared->width, declared->height); !refusal.empty()) {
    return refusal;
  }
  size = *declared;
  return {};
}

// A file shorter than its header promises is damaged: several readers decode
// it without a word, with black or garbage for the missing part.
std::string CheckPictureData(const std::string& path, FREE_IMAGE_FORMAT format) {
  const platform::RegularFile file(path);
  const std::optional<PictureExtent> promised = PromisedExtent(file, format);
  if (!promised || promised->bytes <= file.Size()) return {};
  return "is damaged: its picture data ends after " + std::to_string(file.Size()) + " of " +
         (promised->exact ? "" : "at least ") + std::to_string(promised->bytes) + " bytes";
}

}  // namespace

FREE_IMAGE_FORMAT ContentFormatOf(const std::string& path) {
  // Only the first bytes are read (see platform::RegularFile for what is opened).
  std::string head = platform::RegularFile(path).Read(0, 4096);
  if (head.empty()) return FIF_UNKNOWN;
  if (const FREE_IMAGE_FORMAT heif = HeifFamilyOf(head); heif != FIF_UNKNOWN) return heif;
  MemoryStream memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(head.data()), static_cast<DWORD>(head.size())));
  const FREE_IMAGE_FORMAT format = memory ? FreeImage_GetFileTypeFromMemory(memory.get(), 0) : FIF_UNKNOWN;
  return format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format) ? format : FIF_UNKNOWN;
}

FREE_IMAGE_FORMAT SourceFormatOf(const std::string& path) {
  const FREE_IMAGE_FORMAT format = ContentFormatOf(path);
  // Most raw files are TIFF inside, whose first directory holds a small
  // preview: by their name they are developed as raw files.
  if ((format == FIF_TIFF || format == FIF_UNKNOWN || format == FIF_RAW) && HasRawExtension(path)) return FIF_RAW;
  return format != FIF_UNKNOWN ? format : FreeImage_GetFIFFromFilename(path.c_str());
}

std::string InspectSourceFile(const std::string& path, FREE_IMAGE_FORMAT format, DeclaredSize& size) {
  size = {};
  if (std::string failure = CheckFile(path); !failure.empty()) return failure;
  if (std::string failure = CheckDeclaredSize(path, format, size); !failure.empty()) return failure;
  return CheckPictureData(path, format);
}

SourceImage LoadSourceImage(const std::string& path, int reducedSize) {
  SourceImage image;
  image.format = SourceFormatOf(path);
  if (!ReadsPictureType(image.format)) {
    image.failure = "is not of a picture type this program reads";
    return image;
  }
  DeclaredSize declared;
  image.failure = InspectSourceFile(path, image.format, declared);
  if (!image.failure.empty()) return image;

  const bool reduced = image.format == FIF_JPEG && reducedSize > 0 && declared.width > 0;
  FreeImageMessages messages;
  imaging::DecodedSource decoded =
      imaging::DecodeSource(path, image.format, reduced ? JPEG_DEFAULT | (reducedSize << 16) : 0);
  image.picture = std::move(decoded.picture);
  if (!image.picture) {
    image.failure = !decoded.failure.empty() ? decoded.failure : Joined("cannot be decoded", messages.Text());
    return image;
  }
  if (reduced) {
    // Left by the reduced decode; they must not reach an output's comments.
    FreeImage_SetMetadata(FIMD_COMMENTS, image.picture.get(), "OriginalJPEGWidth", nullptr);
    FreeImage_SetMetadata(FIMD_COMMENTS, image.picture.get(), "OriginalJPEGHeight", nullptr);
  }
  const std::string profile = imaging::ColourProfileOf(image.picture.get());
  image.picture = To24Bits(std::move(image.picture));
  if (!image.picture) {
    image.failure = "cannot be converted to 24 bits per pixel";
    return image;
  }
  // The list shows true colours too; a profile left unused is told by the run.
  imaging::ConvertToSrgb(image.picture.get(), profile);
  image.width = reduced ? declared.width : static_cast<int>(FreeImage_GetWidth(image.picture.get()));
  image.height = reduced ? declared.height : static_cast<int>(FreeImage_GetHeight(image.picture.get()));
  // Readers that decode around damage say so only in a message.
  if (image.format == FIF_JPEG || image.format == FIF_TARGA) image.warning = messages.Text();
  return image;
}

SourceImage LoadSourceHeader(const std::string& path) {
  const FREE_IMAGE_FORMAT format = SourceFormatOf(path);
  const bool ownHeader = format == FIF_PSD;
  if (!ReadsPictureType(format) ||
      (!FreeImage_FIFSupportsNoPixels(format) && !ownHeader && !imaging::HasOwnHeaderReader(format))) {
    return LoadSourceImage(path, 0);
  }
  SourceImage image;
  image.format = format;
  DeclaredSize declared;
  image.failure = InspectSourceFile(path, format, declared);
  if (!image.failure.empty()) return image;
  FreeImageMessages messages;
  // A PSD keeps its size from our own reading and brings no metadata: a
  // one-pixel stand-in carries no tags.
  image.picture.reset(ownHeader ? FreeImage_Allocate(1, 1, 24)
                                : LoadHeaderOnly(path, format).release());
  if (!image.picture) {
    image.failure = Joined("cannot be read", messages.Text());
    return image;
  }
  image.width = declared.width;
  image.height = declared.height;
  return image;
}

std::string FormatNameOf(FREE_IMAGE_FORMAT format) {
  switch (format) {
    case FIF_BMP:
      return "Windows Bitmap";
    case FIF_JPEG:
      return "JPEG Image Format";
    case FIF_PNG:
      return "Portable Network Graphics";
    case FIF_TIFF:
      return "Tagged Image File Format";
    case FIF_PSD:
      return "Adobe Photoshop";
    case FIF_GIF:
      return "Graphics Interchange Format";
    case FIF_WEBP:
      return "WebP Image Format";
    case FIF_RAW:
      return "Camera RAW Image Format";
    default:
      if (format == kFifHeif) return "HEIF Image Format";
      if (format == kFifAvif) return "AVIF Image Format";
      return "Unknown";
  }
}

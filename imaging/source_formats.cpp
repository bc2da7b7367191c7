// Recognising the picture types read beside FreeImage's (see source_formats.h).
#include "imaging/source_formats.h"

#include <algorithm>
#include <array>

#include "platform/ascii_text.h"

namespace {

// Brands of the file type box that name a still picture.
constexpr std::array<std::string_view, 2> kAvifBrands = {"avif", "avis"};
constexpr std::array<std::string_view, 8> kHeifBrands = {"heic", "heix", "heim", "heis",
                                                          "hevc", "hevx", "mif1", "msf1"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view brand) {
  return std::find(list.begin(), list.end(), brand) != list.end();
}

// Reads four bytes from `at` as a big-endian number; the caller must keep at + 4 within the bytes:
// 00 00 00 18 gives 24.
std::uint32_t Big32(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

}  // namespace

FREE_IMAGE_FORMAT HeifFamilyOf(std::string_view head) {
  // Sixteen bytes hold the box size, the box type, the major brand and the minor version; any
  // fewer cannot name a brand.
  if (head.size() < 16 || head.substr(4, 4) != "ftyp") return FIF_UNKNOWN;
  // The declared box size is clamped to the bytes read, so a huge or damaged size cannot send the
  // loop past them; a size of 0 reads no brand.
  const std::size_t boxEnd = std::min<std::size_t>(head.size(), Big32(head, 0));
  // The major brand, then the compatible brands after the minor version.
  bool heif = false;
  // The step of 8 after the major brand skips the minor version: a box of 24 bytes reads brands at
  // 8, 16 and 20, then stops.
  for (std::size_t at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4) {
    const std::string_view brand = head.substr(at, 4);
    // An AVIF brand wins wherever it stands, even after a HEIF brand; HEIF is returned only when
    // no AVIF brand appears.
    if (Contains(kAvifBrands, brand)) return kFifAvif;
    heif = heif || Contains(kHeifBrands, brand);
  }
  return heif ? kFifHeif : FIF_UNKNOWN;
}

bool HasRawExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  // The extension keeps its dot and is compared ignoring case, so "IMG.NEF" matches; "a.nef.bak"
  // ends in ".bak" and does not.
  const std::string_view extension = fileName.substr(dot);
  return std::any_of(std::begin(kRawExtensions), std::end(kRawExtensions),
                     [extension](std::string_view raw) { return platform::EqualsIgnoringCase(extension, raw); });
}

bool ReadsPictureType(FREE_IMAGE_FORMAT format) {
  // The HEIF family is answered here rather than by FreeImage, and FIF_UNKNOWN is never passed to
  // it.
  return IsHeifFamily(format) || (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format));
}

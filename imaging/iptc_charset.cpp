// Declaring UTF-8 in the IPTC block of an encoded JPEG (see iptc_charset.h).
// The block sits in the APP13 segment as Photoshop image resource 0x0404.
#include "imaging/iptc_charset.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace imaging {
namespace {

// The length is given explicitly so the view keeps the terminating NUL: 14 bytes.
constexpr std::string_view kPhotoshop{"Photoshop 3.0\0", 14};
// 1:00 model version 4, then 1:90 coded character set "ESC % G".
constexpr std::string_view kUtf8Envelope{"\x1C\x01\x00\x00\x02\x00\x04\x1C\x01\x5A\x00\x03\x1B\x25\x47", 15};

// Reads `length` bytes most significant first; for example, 00 0C gives 12. Callers check the
// range.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int i = 0; i < length; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Writes from the last byte back, shifting the value right by 8 each time.
void PutBigEndian(std::string& bytes, std::size_t at, int length, std::uint32_t value) {
  for (int i = length - 1; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

// Inserts the envelope into the IPTC resource of one APP13 payload.
bool PatchPhotoshopPayload(std::string& payload) {
  if (payload.compare(0, kPhotoshop.size(), kPhotoshop) != 0) return false;
  std::size_t at = kPhotoshop.size();
  // Each resource is laid out as "8BIM", a two-byte id, a length-prefixed name padded to an even
  // length, a four-byte size, and data padded to an even length. Twelve bytes is the smallest
  // resource with an empty name.
  while (at + 12 <= payload.size() && payload.compare(at, 4, "8BIM") == 0) {
    const std::uint32_t id = BigEndian(payload, at + 4, 2);
    // The length byte counts itself and is then padded to even: an empty name takes 2 bytes, and
    // "ab" takes 3, padded to 4.
    std::size_t nameLength = static_cast<std::uint8_t>(payload[at + 6]) + 1u;
    nameLength += nameLength % 2;
    const std::size_t sizeAt = at + 6 + nameLength;
    if (sizeAt + 4 > payload.size()) return false;
    const std::uint32_t size = BigEndian(payload, sizeAt, 4);
    const std::size_t dataAt = sizeAt + 4;
    // Includes the pad byte: a size of 7 ends at `dataAt + 8`.
    const std::size_t end = dataAt + size + size % 2;
    if (end > payload.size()) return false;
    if (id == 0x0404) {
      // The 15 envelope bytes go in front of the existing records, so parity flips. For example,
      // size 100 becomes 115 and gains a pad byte.
      const std::uint32_t newSize = size + static_cast<std::uint32_t>(kUtf8Envelope.size());
      std::string data = std::string(kUtf8Envelope) + payload.substr(dataAt, size);
      if (newSize % 2) data += '\0';
      PutBigEndian(payload, sizeAt, 4, newSize);
      // Replaces the old data together with its old pad byte.
      payload.replace(dataAt, end - dataAt, data);
      return true;
    }
    at = end;
  }
  return false;
}

}  // namespace

bool DeclareIptcUtf8(std::string& jpeg) {
  if (jpeg.size() < 4 || static_cast<std::uint8_t>(jpeg[0]) != 0xFF ||
      static_cast<std::uint8_t>(jpeg[1]) != 0xD8) {
    return false;
  }
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && static_cast<std::uint8_t>(jpeg[at]) == 0xFF) {
    const std::uint8_t marker = static_cast<std::uint8_t>(jpeg[at + 1]);
    if (marker == 0xDA || marker == 0xD9) return false;  // image data: no metadata follows
    const std::size_t length = BigEndian(jpeg, at + 2, 2);
    // The length counts its own two bytes but not the marker.
    if (length < 2 || at + 2 + length > jpeg.size()) return false;
    if (marker == 0xED) {
      std::string payload = jpeg.substr(at + 4, length - 2);
      if (PatchPhotoshopPayload(payload)) {
        // The length field is 16 bits and counts itself. `jpeg` is untouched until this check
        // passes, because `payload` is a copy.
        if (payload.size() + 2 > 0xFFFF) return false;
        PutBigEndian(jpeg, at + 2, 2, static_cast<std::uint32_t>(payload.size() + 2));
        jpeg.replace(at + 4, length - 2, payload);
        return true;
      }
    }
    // Skips the two marker bytes plus the segment length.
    at += 2 + length;
  }
  return false;
}

}  // namespace imaging

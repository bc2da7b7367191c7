// Conversions between UTF-8 and Windows-1252 for metadata texts.
#include "imaging/text_encoding.h"

#include <array>
#include <cstdint>

namespace imaging {
namespace {

// Code points of the bytes 0x80 to 0x9F; the others equal their byte value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at `pos`, advancing it; nullopt when malformed
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  // `pos` must lie before the end of `text`. The lead byte's high bits give the length and its low
  // bits the first payload bits: 0xC3 gives length 2 and c = 3.
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07;
  } else {
    // A continuation byte (10xxxxxx) or a lead of 0xF8 to 0xFF cannot start a sequence.
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is malformed rather than read past the end.
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each continuation adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by length; the overlong C0 80 decodes to 0, below 0x80, and is refused.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += length;
  return c;
}

std::optional<char> Windows1252Byte(char32_t c) {
  // ASCII and 0xA0 to 0xFF map to the same byte; U+0080 is neither here nor in the table, so it
  // has no byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // The table's index is the byte's offset from 0x80: U+20AC at index 0 gives 0x80.
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes E2, then 0x80 | 0x02 = 82, then 0x80 | 0x2C = AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  // An empty text is valid.
  for (std::size_t pos = 0; pos < text.size();) {
    if (!DecodeUtf8(text, pos)) return false;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  // The size is a lower bound: each byte becomes one to three bytes of UTF-8.
  out.reserve(text.size());
  for (char byte : text) {
    const auto value = static_cast<std::uint8_t>(byte);
    // Byte 0x80 becomes U+20AC through the table; 0xE9 becomes U+00E9, written C3 A9.
    AppendUtf8(out, value >= 0x80 && value < 0xA0 ? kHighControls[value - 0x80] : value);
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  // A Windows-1252 text whose bytes happen to form valid UTF-8, such as C3 A9, is kept and reads
  // as "é".
  if (IsValidUtf8(text)) return std::string(text);
  return Windows1252ToUtf8(text);
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    // The first malformed sequence or missing character fails the whole text; no part of it is
    // returned.
    if (!c) return std::nullopt;
    const std::optional<char> byte = Windows1252Byte(*c);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

}  // namespace imaging

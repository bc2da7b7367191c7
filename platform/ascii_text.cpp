/*
 * Text helpers that work on ASCII only: trimming, case folding, case-insensitive equality and
 * ordering, hex digits and percent-encoding. Case folding changes only 'A' to 'Z', so every other
 * byte, UTF-8 included, passes unchanged. PercentEncoded escapes each byte that the caller's
 * predicate rejects, using HexByte; IsUnreserved is one such predicate. No state is shared.
 */
#include "platform/ascii_text.h"

#include <algorithm>

namespace platform {

// The result views into `text`: "  ab \n" gives "ab", and text made only of blanks gives an empty
// view.
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// std::equal with both ends given returns false for strings of different lengths.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// For 10, byte>>4 is 0 and byte&0x0F is 10, giving "0A".
std::string HexByte(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// With IsUnreserved as `plain`, "a b" becomes "a%20b", and the UTF-8 bytes C3 A9 become "%C3%A9".
std::string PercentEncoded(std::string_view text, bool (*plain)(unsigned char)) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    encoded += plain(byte) ? std::string(1, c) : "%" + HexByte(byte);
  }
  return encoded;
}

// Strings equal apart from case fall through to the plain byte order. "ABC" then sorts before
// "abc", since 'A' is 65 and 'a' is 97, which gives sorting a strict order.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
  const auto folded = [](char x, char y) { return LowerAscii(x) < LowerAscii(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

}  // namespace platform

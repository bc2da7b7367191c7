// Colour texts of the project settings page: what a preview shows, where the
// colour dialog starts, how a chosen colour is stored, and the "Standard" button.
#include "model/page_values.h"
#include "platform/ascii_text.h"
#include "platform/profile.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A pair of characters read as hex up to its first non-hex character.
std::uint8_t HexPair(char high, char low) {
  int first = HexDigit(high);
  if (first < 0) return 0;
  int second = HexDigit(low);
  if (second < 0) return static_cast<std::uint8_t>(first);
  return static_cast<std::uint8_t>(first * 16 + second);
}

}  // namespace

std::optional<PageColour> PreviewColour(std::string_view text) {
  std::string trimmed(platform::TrimBlanks(text));
  if (trimmed.size() != 7 || trimmed[0] != '#') return std::nullopt;
  return PageColour{HexPair(trimmed[1], trimmed[2]), HexPair(trimmed[3], trimmed[4]),
                    HexPair(trimmed[5], trimmed[6])};
}

PageColour ColourFromText(std::string_view text) {
  return PreviewColour(text).value_or(PageColour{});
}

std::string ColourText(PageColour colour) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    text += kDigits[part >> 4];
    text += kDigits[part & 0x0F];
  }
  return text;
}

std::string StandardValue(const std::string& configPath, std::string_view colFontsKey) {
  std::string value =
      std::string(platform::TrimBlanks(platform::ReadProfileString(configPath, "COLFONTS", colFontsKey, " ")));
  if (value.empty()) return std::string(kStandardValue);
  return value;
}

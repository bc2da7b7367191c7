// Colour texts of the project settings page: what a preview shows, where the
// colour dialog starts, how a chosen colour is stored, and the "Standard" button.
#include "model/page_values.h"
#include "platform/ascii_text.h"
#include "platform/profile.h"

namespace {

// A pair of characters read as hex up to its first non-hex character.
std::uint8_t HexPair(char high, char low) {
  const int first = platform::HexDigitValue(high);
  if (first < 0) return 0;
  const int second = platform::HexDigitValue(low);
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
  return "#" + platform::HexByte(colour.red) + platform::HexByte(colour.green) + platform::HexByte(colour.blue);
}

std::string StandardValue(const std::string& configPath, std::string_view colFontsKey) {
  std::string value =
      std::string(platform::TrimBlanks(platform::ReadProfileString(configPath, "COLFONTS", colFontsKey, " ")));
  if (value.empty()) return std::string(kStandardValue);
  return value;
}

// The small text rules: trimming, hex digits both ways and percent escapes.
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiText, TrimBlanksRemovesEveryKindOfBlankOnBothEndsOnly) {
  // Covers all six ASCII blanks, text made only of blanks, and bytes above 0x7F, which are not
  // blanks and so stay.
  const std::pair<const char*, const char*> cases[] = {
      {"  a b  ", "a b"}, {"\t\r\n\v\fx\f\v\n\r\t", "x"}, {"   ", ""}, {"", ""}, {"\xC3\xA4 ", "\xC3\xA4"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(platform::TrimBlanks(text), expected) << text;
}

TEST(AsciiText, HexDigitsBothWays) {
  // HexByte always gives two uppercase digits.
  EXPECT_EQ(platform::HexByte(0x00), "00");
  EXPECT_EQ(platform::HexByte(0x0A), "0A");
  EXPECT_EQ(platform::HexByte(0xFF), "FF");
  // Digits are read in either case; anything else gives -1.
  const std::pair<char, int> digits[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'g', -1}, {'G', -1}, {' ', -1}};
  for (const auto& [c, value] : digits) EXPECT_EQ(platform::HexDigitValue(c), value) << c;
  // Round trip over every byte value: the two digits give back the byte.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string hex = platform::HexByte(static_cast<unsigned char>(byte));
    EXPECT_EQ(platform::HexDigitValue(hex[0]) * 16 + platform::HexDigitValue(hex[1]), byte);
  }
}

TEST(AsciiText, PercentEncodedEscapesAllButWhatIsPlain) {
  // Allows '/' on top of the unreserved set.
  const auto keepSlash = [](unsigned char c) { return platform::IsUnreserved(c) || c == '/'; };
  const struct {
    const char* text;
    bool slashPlain;
    const char* expected;
  } cases[] = {
      {"Az09-._~", false, "Az09-._~"},
      {"a@b:c/d", false, "a%40b%3Ac%2Fd"},
      {"a@b:c/d", true, "a%40b%3Ac/d"},
      {"M\xC3\xBCller 100%", false, "M%C3%BCller%20100%25"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // The unary plus turns the captureless lambda into a function pointer, so both arms of the
    // conditional have the same type as IsUnreserved.
    EXPECT_EQ(platform::PercentEncoded(c.text, c.slashPlain ? +keepSlash : platform::IsUnreserved), c.expected)
        << c.text;
  }
}

}  // namespace

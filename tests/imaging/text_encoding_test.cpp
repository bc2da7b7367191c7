// UTF-8 and Windows-1252 conversions used for metadata texts.
#include "imaging/text_encoding.h"

#include <gtest/gtest.h>

namespace {

using imaging::IsValidUtf8;
using imaging::ToUtf8;
using imaging::Utf8ToWindows1252;
using imaging::Windows1252ToUtf8;

// ToUtf8 returns input that is already valid UTF-8, including the empty string, unchanged.
TEST(TextEncoding, ValidUtf8PassesUnchanged) {
  EXPECT_EQ(ToUtf8("Grüße €"), "Grüße €");
  EXPECT_EQ(ToUtf8("plain"), "plain");
  EXPECT_EQ(ToUtf8(""), "");
}

TEST(TextEncoding, Windows1252BecomesUtf8) {
  // The input is not valid UTF-8, so its bytes are read as Windows-1252. The literal is split
  // after \xDF because a following 'e' would otherwise be read as part of the hex escape.
  EXPECT_EQ(ToUtf8("Gr\xFC\xDF" "e \x80"), "Grüße €");
  EXPECT_EQ(Windows1252ToUtf8("\x84\x93\x94\x96"), "„“”–");
  EXPECT_EQ(Windows1252ToUtf8("\x81\x8D"), "\u0081\u008D");  // undefined bytes keep their value
}

TEST(TextEncoding, Utf8BecomesWindows1252WhenEveryCharacterFits) {
  EXPECT_EQ(Utf8ToWindows1252("Grüße aus Köln €"), std::string("Gr\xFC\xDF" "e aus K\xF6ln \x80"));
  EXPECT_EQ(Utf8ToWindows1252("„Zitat“ – ok"), std::string("\x84Zitat\x93 \x96 ok"));
  EXPECT_EQ(Utf8ToWindows1252("\u0081"), std::string("\x81"));
  // The result is nullopt as soon as a single character has no Windows-1252 byte. The same holds
  // when the input is not valid UTF-8 to begin with.
  EXPECT_EQ(Utf8ToWindows1252("Łódź"), std::nullopt);
  EXPECT_EQ(Utf8ToWindows1252("東京"), std::nullopt);
  EXPECT_EQ(Utf8ToWindows1252("\u0080"), std::nullopt);  // a C1 control that 1252 uses for €
  EXPECT_EQ(Utf8ToWindows1252("bad \xFC byte"), std::nullopt);
}

// Each of these byte sequences breaks a separate rule of UTF-8, and each must be rejected.
TEST(TextEncoding, RecognisesMalformedUtf8) {
  EXPECT_TRUE(IsValidUtf8("ä€😀"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong slash
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut short
  EXPECT_FALSE(IsValidUtf8("\xFF"));
}

}  // namespace

// Byte texts through JSON: UTF-8 stays a plain string, anything else survives
// exactly in the percent form.
#include "model/json_text.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

TEST(JsonText, Utf8IsCheckedStrictly) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"Grün \"Süd\" 😀", true},
      {std::string("a\0b", 3), true},
      {"\xFC", false},              // Latin-1 ü
      {"\xC3", false},              // cut sequence
      {"\xC0\xAF", false},          // overlong /
      {"\xE0\x80\xAF", false},      // overlong /
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\x80", false},              // lone continuation
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

TEST(JsonText, EveryTextComesBackByteForByte) {
  const std::string cases[] = {"", "Urlaub/Tag 1", "100 % sicher", "Fotos/\xFC" "ber \"x\".jpg",
                               "\xFF\xFE%25\xC3", std::string("\0\x01\x7F", 3), "ä\xE4"};
  for (const std::string& text : cases) {
    const Json stored = TextToJson(text);
    // Through the written text and back, as a file would take it.
    const Json reread = Json::parse(stored.dump());
    EXPECT_EQ(TextFromJson(reread), text) << stored.dump();
    EXPECT_EQ(stored.is_string(), IsValidUtf8(text));
  }
  EXPECT_EQ(TextToJson("a\xFC%b").dump(), R"({"bytes":"a%FC%25b"})");
}

TEST(JsonText, ValuesThatAreNoTextAreRefused) {
  const char* cases[] = {R"(7)", R"(null)", R"({"bytes": 1})", R"({"bytes": "%G0"})", R"({"bytes": "%F"})",
                         R"({"bytes": "x", "more": 1})", R"({"other": "x"})", R"(["x"])"};
  for (const char* text : cases) EXPECT_FALSE(TextFromJson(Json::parse(text)).has_value()) << text;
}

}  // namespace

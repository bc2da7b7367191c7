// Cutting metadata texts to one JPEG segment: never inside a character, a
// short text never for a long one, texts within the limits unchanged.
#include <gtest/gtest.h>

#include "imaging/metadata_limits.h"

namespace {

// Each row gives a text, a byte limit and the expected cut. In UTF-8 'ü' takes two bytes and '€'
// three, so a limit that falls inside one drops the whole character: "a€b" at 3 keeps only "a",
// and at 4 keeps "a€". If the first character is longer than the limit, the result is empty. A
// lone byte that is not valid UTF-8, such as 0xFC, counts as one byte and is kept.
TEST(CutAtCharacter, NeverSplitsACharacter) {
  const struct {
    std::string text;
    std::size_t limit;
    std::string cut;
  } cases[] = {
      {"abc", 5, "abc"},       {"abcdef", 3, "abc"},         {"aü", 2, "a"},
      {"aü", 3, "aü"},         {"a€b", 3, "a"},              {"a€b", 4, "a€"},
      {"\xF0\x9F\x98\x80x", 3, ""}, {"", 0, ""},             {"Ung\xFC" "ltig", 4, "Ung\xFC"},
  };
  // Streaming the text and limit names the failing row.
  for (const auto& c : cases) EXPECT_EQ(imaging::CutAtCharacter(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}

TEST(FitIptcValues, CutsOnlyWhatDoesNotFit) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // A short title and a 20000-byte caption fit both limits, so FitIptcValues must return false and
  // leave every value as it was.
  Values small = {{"ObjectName", "Titel"}, {"Caption-Abstract", std::string(20000, 'x')}};
  const Values before = small;
  EXPECT_FALSE(imaging::FitIptcValues(small));
  EXPECT_EQ(small, before);

  // The caption alone is over the per-value limit, and the four values together are far over the
  // block limit. Only the short title may come back untouched.
  Values huge = {{"ObjectName", "Titel"},
                 {"Caption-Abstract", std::string(70000, 'x')},
                 {"By-line", std::string(31000, 'y')},
                 {"CopyrightNotice", std::string(31000, 'z')}};
  EXPECT_TRUE(imaging::FitIptcValues(huge));
  EXPECT_EQ(huge[0].second, "Titel");
  std::size_t total = 0;
  for (const auto& [key, text] : huge) {
    EXPECT_LE(text.size(), imaging::kIptcValueLimit) << key;
    // Each value is counted with six bytes beyond its text when it is checked against the block
    // limit.
    total += text.size() + 6;
  }
  EXPECT_LE(total, imaging::kIptcBlockLimit);
  EXPECT_EQ(huge[2].second.size(), huge[3].second.size()) << "long texts share what is left equally";
}

TEST(MetadataTooLong, NamesTheTextThatCannotFit) {
  EXPECT_EQ(imaging::MetadataTooLong({{"--iptc-title", "kurz"}}, {"--jpeg-comment", "kurz"}), "");
  // The message names the option, its length and the limit: 32000 bytes for one IPTC value, 65000
  // for the JPEG comment.
  EXPECT_EQ(imaging::MetadataTooLong({{"--iptc-caption", std::string(70000, 'x')}}, {"--jpeg-comment", ""}),
            "--iptc-caption is 70000 bytes long; at most 32000 fit into a JPEG");
  // Each value is under 32000 bytes, but together they pass the block limit, so the message speaks
  // of the IPTC texts as a whole.
  EXPECT_NE(imaging::MetadataTooLong({{"--iptc-title", std::string(31000, 'x')}, {"--iptc-caption", std::string(31000, 'y')}},
                                    {"--jpeg-comment", ""})
                .find("the IPTC texts are"),
            std::string::npos);
  EXPECT_EQ(imaging::MetadataTooLong({}, {"--jpeg-comment", std::string(70000, 'x')}),
            "--jpeg-comment is 70000 bytes long; at most 65000 fit into a JPEG");
}

}  // namespace

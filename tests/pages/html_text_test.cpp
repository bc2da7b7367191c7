// HTML escaping of page texts: the five characters that make markup, the
// placeholder words, and every other byte unchanged.
#include <gtest/gtest.h>

#include "pages/html_text.h"

namespace {

TEST(HtmlText, EscapesMarkupAndPlaceholderWordsOnly) {
  const struct {
    std::string text;
    std::string html;
  } cases[] = {
      {"", ""},
      {"Morgen am See", "Morgen am See"},
      {"\"><img src=x onerror=alert(2)>", "&quot;&gt;&lt;img src=x onerror=alert(2)&gt;"},
      {"<script>a('x')</script>", "&lt;script&gt;a(&#39;x&#39;)&lt;/script&gt;"},
      {"&amp; &nbsp;", "&amp;amp; &amp;nbsp;"},
      {"GVR_000 OSTREL_GALVORA_TITLE", "GVR&#95;000 OSTREL&#95;GALVORA_TITLE"},
      {"IMG_0001 gvr_x _GVR", "IMG_0001 gvr_x _GVR"},
      {"a\\b\nc\td", "a\\b\nc\td"},
      {"Grüße \xE2\x80\xA8 \xFC\xC3(", "Grüße \xE2\x80\xA8 \xFC\xC3("},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText(c.text), c.html) << c.text;
}

}  // namespace

// The shared page checks of the tests find what they promise.
#include "support/page_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

using namespace testing_support;

namespace {

// FindLinks returns href and src values in page order. It matches attribute names in any case,
// with either quote style and with spaces around the equals sign. It skips anything inside a
// script element and does not count data-src, so the three expected values are the anchor, the
// image and the stylesheet.
TEST(PageChecks, FindsHrefAndSrcOutsideScripts) {
  const std::string html =
      "<a HREF=\"gvr00001.htm\"><img src='images/a b.jpg' border=\"0\"></a>"
      "<script type=\"text/javascript\">x = '<a href=\"' + y + '\">';</script>"
      "<link rel=\"stylesheet\" href = \"images/_gvr_1001/gvr.css\"><p data-src=\"no\">";
  EXPECT_EQ(FindLinks(html), (std::vector<std::string>{"gvr00001.htm", "images/a b.jpg",
                                                       "images/_gvr_1001/gvr.css"}));
}

// BrokenLinksBelow skips a bare "#", a page named with a fragment, http and javascript addresses,
// and files found either through %20 or through a literal space. It reports only the missing
// gvr00001.htm, as "page: target".
TEST(PageChecks, ReportsOnlyMissingRelativeTargets) {
  TempDir dir;
  std::filesystem::create_directories(dir / "images/Tag 1");
  WriteBytes(dir / "images/Tag 1/x.jpg", "x");
  WriteBytes(dir / "gvr00000.htm",
             "<a href=\"#\"></a><a href=\"gvr00000.htm#top\"></a><img src=\"images/Tag%201/x.jpg\">"
             "<img src=\"images/Tag 1/x.jpg\"><a href=\"http://example.org/\"></a>"
             "<a href=\"javascript:void(0)\"></a><a href=\"gvr00001.htm\"></a>");
  EXPECT_EQ(BrokenLinksBelow(dir.path()), std::vector<std::string>{"gvr00000.htm: gvr00001.htm"});
  EXPECT_EQ(PageNames(dir.path()), std::vector<std::string>{"gvr00000.htm"});
}

TEST(PageChecks, FindsLeftPlaceholders) {
  // Lowercase "_gvr_1001" is not a placeholder, while OSTREL_ and GVR_ words in capitals are. The
  // expected list does not follow their order in the text, and the comparison depends on order.
  EXPECT_EQ(LeftPlaceholders("images/_gvr_1001 <p>GVR_001_COMMENT</p> OSTREL_GALVORA_NAVUP."),
            (std::vector<std::string>{"OSTREL_GALVORA_NAVUP", "GVR_001_COMMENT"}));
  EXPECT_TRUE(LeftPlaceholders("gvr00000.htm images/_gvr_1001/gvr.css").empty());
}

}  // namespace

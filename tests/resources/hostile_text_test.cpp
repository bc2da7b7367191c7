// Captions, album names and the project name that hold markup, quotes and
// broken bytes, run through every template that writes pages: the pages carry
// them as text (in scripts as the string of that text), never as markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "pages/html_text.h"
#include "pages/script_text.h"
#include "resources/hostile_texts.h"
#include "support/page_checks.h"
#include "support/test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::vector<std::int32_t> PageWritingTypes() {
  std::vector<std::int32_t> types;
  for (const auto& entry : fs::directory_iterator(Resources() + "CONFIG")) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 11 || name.substr(4) != ".config" || name == "3001.config") continue;
    types.push_back(std::stoi(name.substr(0, 4)));
  }
  std::sort(types.begin(), types.end());
  return types;
}

// Every page the run wrote, one after the other.
std::string AllPages(const std::string& folder) {
  std::string pages;
  for (const std::string& name : PageNames(folder)) pages += ReadBytes(folder + name);
  return pages;
}

bool HoldsAsText(const std::string& pages, const std::string& text) {
  const std::string html = HtmlText(text);
  return pages.find(html) != std::string::npos ||
         pages.find(EscapeScriptString(html, '"')) != std::string::npos;
}

TEST(HostileTexts, EveryTemplateWritesThemAsText) {
  for (const std::int32_t type : PageWritingTypes()) {
    SCOPED_TRACE(type);
    TempDir dir;
    SampleProject sample(type, dir / "", Resources() + "DE/beispiel-" + std::to_string(type) + ".html");
    AddHostileTexts(sample);
    ASSERT_TRUE(sample.Run());
    const std::string pages = AllPages(sample.Output());
    ASSERT_FALSE(pages.empty());
    for (const char* markup : {"<img src=x", "<script>alert", "<i>", "<b>Reise"}) {
      EXPECT_EQ(pages.find(markup), std::string::npos) << markup;
    }
    if (ShowsCaptions(type)) {
      for (const std::string& text : HostileTexts()) EXPECT_TRUE(HoldsAsText(pages, text)) << text;
    }
    EXPECT_TRUE(HoldsAsText(pages, sample.project.settings.projectName));
    if (sample.project.albumsAllowed) {
      EXPECT_TRUE(HoldsAsText(pages, kHostileAlbum));
    }
    EXPECT_TRUE(LeftPlaceholdersBelow(sample.Output()).empty());
  }
}

}  // namespace

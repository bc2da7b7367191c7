// The generated pages in a real browser, as a visitor uses them: the picture
// viewer of the album pages and slide pages, slideshows that play on their
// own, pages without scripts, the buttons of a slideshow in an own page, the
// contrast of every text of every template in the light and the dark colour
// scheme, pages that fit a phone's screen, hostile texts that show as
// written, axe-core's accessibility rules, layout shift, and, served as from a
// web space, the viewer across an album's pages, a slideshow that loads only
// what it shows and a swipe that stays on the page. Each test runs its checks in one headless Chromium (Debian's
// chromium) through pages_in_browser.js; without chromium the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "resources/hostile_texts.h"
#include "resources/sample_project.h"
#include "support/page_checks.h"
#include "support/test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::string Chromium() {
  for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (fs::exists(candidate)) return candidate;
  }
  return "";
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string FileUrl(const std::string& path) {
  std::string url = "file://";
  for (char c : path) url += c == ' ' ? std::string("%20") : std::string(1, c);
  return url;
}

// Every template of the library that writes pages, with the page a visitor
// sees first; 6001 from its middle, where the film strip is full.
std::vector<std::pair<std::int32_t, std::string>> PagesOfEveryTemplate() {
  std::vector<std::pair<std::int32_t, std::string>> pages;
  for (const auto& entry : fs::directory_iterator(Resources() + "CONFIG")) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 11 || name.substr(4) != ".config" || name == "3001.config") continue;
    const std::int32_t type = std::stoi(name.substr(0, 4));
    pages.emplace_back(type, type / 1000 == 6 ? "gvr00002.htm" : "gvr00000.htm");
    if (type / 1000 == 7) pages.emplace_back(type, "gvr-sld-00001.htm");
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

struct Check {
  std::string name;
  std::string kind;
  std::string page;
  std::string extra = "";  // more JSON members, each starting with ", "
};

const std::string kPhone = ", \"width\": 390, \"height\": 844";
const std::string kTouchPhone = ", \"width\": 390, \"height\": 844, \"touch\": true";
const std::string kSmallPhone = ", \"width\": 360, \"height\": 740, \"fits\": true";

// Each test makes the projects it needs and runs its checks in one browser.
class PagesInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Chromium().empty()) GTEST_SKIP() << "chromium is missing (tools/install-deps.sh installs it)";
  }

  // The output folder of a whole run of `type`, made once per test.
  std::string Output(std::int32_t type, bool noJavaScript = false) {
    const std::string key = std::to_string(type) + (noJavaScript ? "-ohne" : "");
    if (outputs_.count(key)) return outputs_[key];
    const std::string ownPage = Resources() + "DE/beispiel-" + std::to_string(type) + ".html";
    SampleProject sample(type, dir_ / (key + "/"), ownPage);
    sample.project.projectSettings.noJavaScript = noJavaScript;
    sample.AddSamplePictures();
    EXPECT_TRUE(sample.Run()) << key;
    return outputs_[key] = sample.Output();
  }

  // The output folder of a run of `type` whose texts are the hostile ones.
  std::string HostileOutput(std::int32_t type, std::string& projectName, bool& albums) {
    const std::string key = std::to_string(type) + "-hostile";
    SampleProject sample(type, dir_ / (key + "/"), Resources() + "DE/beispiel-" + std::to_string(type) + ".html");
    AddHostileTexts(sample);
    EXPECT_TRUE(sample.Run()) << key;
    projectName = sample.project.settings.projectName;
    albums = sample.project.albumsAllowed;
    return sample.Output();
  }

  // A run of `type` with `pictures` pictures at the top, made once per test.
  std::string ManyPictures(std::int32_t type, int pictures) {
    const std::string key = std::to_string(type) + "-" + std::to_string(pictures);
    if (outputs_.count(key)) return outputs_[key];
    SampleProject sample(type, dir_ / (key + "/"), Resources() + "DE/beispiel-" + std::to_string(type) + ".html");
    for (int i = 1; i <= pictures; ++i) sample.AddImage("/", i % 3 ? "Bild Nummer " + std::to_string(i) : "");
    EXPECT_TRUE(sample.Run()) << key;
    return outputs_[key] = sample.Output();
  }

  // The JSON members that serve `page` of the output folder `root` over HTTP.
  static std::string Served(const std::string& root, const std::string& page) {
    return ", \"root\": " + JsonString(root) + ", \"page\": " + JsonString(page);
  }

  // Runs the checks and expects each to pass.
  void ExpectPass(const std::vector<Check>& checks) {
    std::string list;
    for (const Check& check : checks) {
      list += (list.empty() ? "" : ",\n") + std::string("{\"name\": ") + JsonString(check.name) + ", \"kind\": " +
              JsonString(check.kind) + ", \"url\": " + JsonString(FileUrl(check.page)) + check.extra + "}";
    }
    const std::string plan = dir_ / "checks.json";
    WriteBytes(plan, "{\"chromium\": " + JsonString(Chromium()) + ", \"checks\": [\n" + list + "\n]}\n");
    const std::string driver = std::string(GALVORA_SOURCE_DIR) + "/tests/resources/pages_in_browser.js";
    const std::string output = RunCommand("node " + ShellQuote(driver) + " " + ShellQuote(plan) + " 2>&1");
    for (const Check& check : checks) EXPECT_EQ(Verdict(output, check.name), "PASS " + check.name);
  }

 private:
  // The line of the check `name`: "PASS name", "FAIL name: why", or a note
  // that the driver did not report it, with all its output.
  static std::string Verdict(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      if (line == "PASS " + name || line.rfind("FAIL " + name + ":", 0) == 0) return line;
    }
    return "no verdict for " + name + " in:\n" + output;
  }

  TempDir dir_;
  std::map<std::string, std::string> outputs_;
};

TEST_F(PagesInBrowser, ViewerOpensStepsClosesAndFollowsTheAddress) {
  ExpectPass({{"viewer", "viewer", Output(1001) + "gvr00000.htm"},
              {"viewer on a phone", "viewer", Output(1003) + "gvr00000.htm", kPhone},
              {"viewer of a slide page", "viewerSingle", Output(7001) + "gvr-sld-00001.htm"}});
}

TEST_F(PagesInBrowser, SlideshowsPlay) {
  ExpectPass({{"slide pages play", "show", Output(7001) + "gvr-sld-00000.htm"},
              {"slideshow pages play", "show", Output(4001) + "gvr00000.htm"},
              {"script slideshow plays with #play", "scriptPlay", Output(5001) + "gvr00000.htm"}});
}

std::string Hex(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{kDigits[c >> 4], kDigits[c & 15]};
  return "\"" + hex + "\"";
}

TEST_F(PagesInBrowser, HostileTextsShowAsWrittenAndNeverAsMarkup) {
  std::vector<Check> checks;
  std::int32_t previous = 0;
  for (const auto& entry : PagesOfEveryTemplate()) {
    const std::int32_t type = entry.first;
    if (type == previous) continue;
    previous = type;
    std::string projectName;
    bool albums = false;
    const std::string output = HostileOutput(type, projectName, albums);
    std::vector<std::string> texts;
    if (ShowsCaptions(type)) texts = HostileTexts();
    texts.push_back(projectName);
    if (albums) texts.push_back(kHostileAlbum);
    std::string pages;
    for (const std::string& name : PageNames(output)) {
      pages += (pages.empty() ? "" : ", ") + JsonString(FileUrl(output + name));
    }
    std::string hex;
    for (const std::string& text : texts) hex += (hex.empty() ? "" : ", ") + Hex(text);
    checks.push_back({"hostile texts " + std::to_string(type), "textsAsWritten", output + "gvr00000.htm",
                      ", \"pages\": [" + pages + "], \"texts\": [" + hex + "]"});
  }
  ExpectPass(checks);
}

TEST_F(PagesInBrowser, PagesWithoutScriptsKeepPlainLinks) {
  ExpectPass({{"without scripts", "noScript", Output(1001, true) + "gvr00000.htm"}});
}

TEST_F(PagesInBrowser, ScriptSlideshowButtonsKeepTheOwnPageInPlace) {
  ExpectPass({{"own page buttons", "ownPageButtons", Output(2003) + "gvr00000.htm", kPhone}});
}

TEST_F(PagesInBrowser, EveryTextIsReadableAndEveryPageFitsASmallScreen) {
  std::vector<Check> checks;
  for (const auto& [type, page] : PagesOfEveryTemplate()) {
    const std::string path = Output(type) + page;
    const std::string where = std::to_string(type) + " " + page;
    checks.push_back({"light " + where, "contrast", path, ", \"scheme\": \"light\""});
    checks.push_back({"dark " + where, "contrast", path, ", \"scheme\": \"dark\""});
    checks.push_back({"phone " + where, "contrast", path, kSmallPhone});
  }
  ExpectPass(checks);
}

// axe-core, installed from npm by tools/install-deps.sh, over the first
// pages of every template and with the viewer open: nothing critical or
// serious (pictures without text, links without a name, ...).
TEST_F(PagesInBrowser, EveryTemplateHasNoSeriousAccessibilityProblem) {
  std::vector<Check> checks;
  for (const auto& [type, page] : PagesOfEveryTemplate()) {
    const std::string output = Output(type);
    checks.push_back({"axe " + std::to_string(type) + " " + page, "axe", output + page, Served(output, page)});
  }
  ExpectPass(checks);
}

// Opening any template's page on a slow line on a phone: the pictures arrive
// late and nothing jumps.
TEST_F(PagesInBrowser, NothingMovesWhileThePicturesArrive) {
  std::vector<Check> checks;
  for (const auto& [type, page] : PagesOfEveryTemplate()) {
    const std::string output = Output(type);
    checks.push_back({"shift " + std::to_string(type) + " " + page, "layoutShift", output + page,
                      Served(output, page) + kTouchPhone});
  }
  ExpectPass(checks);
}

// 30 pictures on three pages of 12: the viewer reads the other pages and
// counts and steps across them; a link to picture 25 opens it from the first page.
TEST_F(PagesInBrowser, OneViewerForTheWholeAlbum) {
  const std::string output = ManyPictures(1001, 30);
  ASSERT_TRUE(fs::exists(output + "gvr00002.htm"));
  ExpectPass({{"across the album", "albumViewer", output + "gvr00000.htm",
               Served(output, "gvr00000.htm") + ", \"perPage\": 12, \"total\": 30"},
              {"deep link", "deepLink", output + "gvr00000.htm",
               Served(output, "gvr00000.htm#bild-25") + ", \"counter\": \"25 / 30\""},
              {"slide pages", "deepLink", output, Served(ManyPictures(7001, 30), "gvr-sld-00000.htm#bild-20") +
               ", \"counter\": \"20 / 30\""}});
}

// A script slideshow of 12 opens with its picture and the neighbours at most.
TEST_F(PagesInBrowser, ScriptSlideshowsLoadOnlyWhatTheyShow) {
  std::vector<Check> checks;
  for (std::int32_t type : {5001, 5002, 2003}) {
    const std::string output = ManyPictures(type, 12);
    checks.push_back({"lazy " + std::to_string(type), "lazyShow", output + "gvr00000.htm",
                      Served(output, "gvr00000.htm") + ", \"most\": 3, \"pictures\": 12"});
  }
  ExpectPass(checks);
}

TEST_F(PagesInBrowser, SwipesStepInTheViewerAndStayOnThePage) {
  ExpectPass({{"swipe", "swipe", Output(1001) + "gvr00000.htm", kTouchPhone},
              {"swipe on a slide page", "slideSwipe", Output(4001) + "gvr00000.htm", kTouchPhone}});
}

}  // namespace

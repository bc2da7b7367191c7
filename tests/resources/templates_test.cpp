// The template library under resources/ as a user gets it: every template in
// CONFIG makes a whole project from drawn photographs (with a nested album
// where the type has albums), and every page it writes is checked: no
// placeholder left, every relative link and picture written, HTML that tidy
// reads without errors, scripts that node parses. Beside that, the files each
// family, the control sets and the project page need are all there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "imaging/bitmap.h"
#include "model/project.h"
#include "platform/profile.h"
#include "platform/text_file.h"
#include "resources/sample_project.h"
#include "support/page_checks.h"
#include "support/test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Every template number in CONFIG, from the names "NNNN.config".
std::vector<std::int32_t> TemplateTypes() {
  std::vector<std::int32_t> types;
  for (const auto& entry : fs::directory_iterator(Resources() + "CONFIG")) {
    const std::string name = entry.path().filename().string();
    // Only names of exactly eleven characters ending in ".config" pass, and the all_of check then
    // demands four digits: "1001.config" becomes 1001, while "abcd.config" or "1001.config.bak" is
    // skipped rather than thrown at by stoi.
    if (name.size() != 11 || name.substr(4) != ".config") continue;
    if (!std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })) continue;
    types.push_back(std::stoi(name.substr(0, 4)));
  }
  // Sorting makes the parameterised runs and the family checks below go in number order, whatever
  // order the folder listing gives.
  std::sort(types.begin(), types.end());
  return types;
}

bool HasAlbums(std::int32_t type) {
  // The type has albums when the SUB key of its FOLDER section is non-zero; a missing file or key
  // reads as 0, no albums, and MakesASoundProject compares this with what the project itself
  // allows.
  return platform::ReadProfileInt(Resources() + "CONFIG/" + std::to_string(type) + ".config", "FOLDER", "SUB", 0) != 0;
}

// tidy's complaints about `page` that are errors, not warnings; empty when it
// reads the page as HTML.
std::string TidyErrors(const std::string& page) {
  int status = -1;
  const std::string output = RunCommand("tidy -errors -quiet " + ShellQuote(page) + " 2>&1", &status);
  // tidy exits with 0 when clean, 1 for warnings only and 2 for errors, so warnings pass; status 2
  // or more, or a status left negative, returns all of tidy's output as the complaint.
  return status >= 2 || status < 0 ? output : "";
}

// node's verdict on every script block of `html` not checked before.
std::string ScriptErrors(const std::string& html, const TempDir& dir, std::set<std::string>& checked) {
  std::string errors;
  std::size_t at = 0;
  // Each pass takes the text between the '>' closing a script tag and the next "</script>"; a tag
  // without '>' or without its end stops the scan, and moving `at` to the end tag makes the next
  // search start after this block.
  while ((at = html.find("<script", at)) != std::string::npos) {
    const std::size_t open = html.find('>', at);
    const std::size_t close = open == std::string::npos ? open : html.find("</script>", open);
    if (close == std::string::npos) break;
    const std::string script = html.substr(open + 1, close - open - 1);
    at = close;
    // `checked` outlives one page, so a script block repeated on gvr00000.htm and gvr00001.htm is
    // parsed by node once per run; insert's second is false for a block already seen.
    if (!checked.insert(script).second) continue;
    WriteBytes(dir / "check.js", script);
    int status = -1;
    // Every block overwrites the same check.js in the test's folder, and node --check only parses
    // it without running it; any non-zero status adds node's message.
    const std::string output = RunCommand("node --check " + ShellQuote(dir / "check.js") + " 2>&1", &status);
    if (status != 0) errors += output;
  }
  return errors;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  // A missing folder gives an empty list instead of letting recursive_directory_iterator throw.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  return files;
}

// What the run wrote into `page`: in an own page only the block between the
// Galvora comments (the user's page may bring scripts of its own), else all.
std::string GeneratedPart(const std::string& page) {
  const std::size_t begin = page.find("<!-- begin Galvora -->");
  // The end marker is searched from the begin marker on; with either missing the whole page is
  // returned, and the end marker itself is cut off.
  const std::size_t end = page.find("<!-- end Galvora -->", begin);
  return begin == std::string::npos || end == std::string::npos ? page : page.substr(begin, end - begin);
}

class TemplateRun : public ::testing::TestWithParam<std::int32_t> {
 protected:
  // The members are built in declaration order, so dir exists before sample writes below it, and
  // project can bind to sample.project only after sample is built; reordering the three fields
  // would break this.
  TemplateRun() : sample(GetParam(), dir.path(), OwnPageSample(GetParam())), project(sample.project) {}

  // The library's sample own page of an own-page type, as a user starts from it.
  static std::string OwnPageSample(std::int32_t type) {
    return Resources() + "DE/beispiel-" + std::to_string(type) + ".html";
  }

  void AddSamplePictures() { sample.AddSamplePictures(); }
  void Run() { ASSERT_TRUE(sample.Run()); }

  TempDir dir;
  SampleProject sample;
  CProject& project;
};

TEST_P(TemplateRun, MakesASoundProject) {
  // command -v fails when either tool is missing from PATH, and then no "ok" is echoed.
  ASSERT_EQ(RunCommand("command -v tidy node >/dev/null && echo ok"), "ok\n")
      << "tidy and node are needed (tools/install-deps.sh)";
  EXPECT_EQ(project.albumsAllowed, HasAlbums(GetParam()));
  AddSamplePictures();
  Run();
  // A sound run reports nothing; each report entry becomes its own failure naming source, target
  // and reason.
  for (const ReportEntry& entry : project.report.Entries()) {
    ADD_FAILURE() << entry.source << " -> " << entry.target << ": " << entry.reason;
  }
  const std::string out = project.settings.projectPath;
  // The path is the sample's project folder plus its project name "Reise 2009".
  ASSERT_EQ(out, dir / "projekte/Reise 2009/");
  EXPECT_FALSE(FilesBelow(out + "images/").empty());

  const std::vector<std::string> pages = PageNames(out);
  // 3001 writes no pages at all; its albums Italien and Rom from the sample pictures must appear
  // as nested image folders.
  if (GetParam() == 3001) {
    EXPECT_EQ(pages, std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(out + "images/Italien/Rom/")) << "albums become folders";
    return;
  }
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(std::find(pages.begin(), pages.end(), "gvr00000.htm"), pages.end());
  EXPECT_EQ(LeftPlaceholdersBelow(out), std::vector<std::string>{});
  EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>{});
  // One set for all pages of the run, so scripts shared between pages are checked only on the
  // first.
  std::set<std::string> checked;
  for (const std::string& name : pages) {
    EXPECT_EQ(TidyErrors(out + name), "") << name;
    EXPECT_EQ(ScriptErrors(platform::ReadTextFile(out + name).value_or(""), dir, checked), "") << name;
  }
}

TEST_P(TemplateRun, WithoutJavaScriptStaysSound) {
  // The type must offer a run without scripts, and 3001 has no pages to look at.
  if (!project.projectSettings.noJavaScriptEnabled) GTEST_SKIP() << "this type needs its scripts";
  if (GetParam() == 3001) GTEST_SKIP() << "no pages";
  project.projectSettings.noJavaScript = true;
  AddSamplePictures();
  Run();
  const std::string out = project.settings.projectPath;
  EXPECT_EQ(LeftPlaceholdersBelow(out), std::vector<std::string>{});
  EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>{});
  for (const std::string& name : PageNames(out)) {
    const std::string page = platform::ReadTextFile(out + name).value_or("");
    // Only the generated block has to be free of scripts, because an own page may bring scripts of
    // the user's.
    EXPECT_EQ(GeneratedPart(page).find("<script"), std::string::npos) << name;
    EXPECT_EQ(TidyErrors(out + name), "") << name;
  }
}

// The suite gets one instance per template number found in CONFIG when the test program starts.
INSTANTIATE_TEST_SUITE_P(Library, TemplateRun, ::testing::ValuesIn(TemplateTypes()));

// ---- What the library must hold besides the templates' runs ----

TEST(TemplateLibrary, HoldsEveryFamily) {
  std::set<std::int32_t> families;
  // The family is the thousands digit: 7001 / 1000 is 7.
  for (std::int32_t type : TemplateTypes()) families.insert(type / 1000);
  EXPECT_EQ(families, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
  for (std::int32_t fixed : {2001, 2002, 2003, 3001}) {
    EXPECT_TRUE(fs::exists(Resources() + "CONFIG/" + std::to_string(fixed) + ".config")) << fixed;
  }
}

TEST(TemplateLibrary, EachTemplateCarriesItsNumberAndName) {
  for (std::int32_t type : TemplateTypes()) {
    const std::string config = Resources() + "CONFIG/" + std::to_string(type) + ".config";
    // The LANG section's ID must repeat the file's number, and a missing German name reads as
    // "n/a".
    EXPECT_EQ(platform::ReadProfileInt(config, "LANG", "ID", 0), type);
    EXPECT_NE(platform::ReadProfileString(config, "LANG", "DE", "n/a"), "n/a") << type;
  }
}

TEST(TemplateLibrary, EachTemplateWithPagesHasItsDraftsAndSample) {
  for (std::int32_t type : TemplateTypes()) {
    const std::int32_t family = type / 1000;
    // Families 2 and 3 are skipped here, so no drafts or pictures are demanded for them.
    if (family == 2 || family == 3) continue;
    const std::string folder = Resources() + "DRAFTS/" + std::to_string(type) + "/";
    std::vector<std::string> drafts;
    // Family 7 needs both the album draft and the slide draft; each other family needs just one.
    if (family == 1 || family == 7) drafts.push_back("webalb.html");
    if (family == 4 || family == 7) drafts.push_back("htmlsld.html");
    if (family == 5) drafts.push_back("javasld.html");
    if (family == 6) drafts.push_back("sldprv.html");
    for (const std::string& draft : drafts) {
      const std::string text = platform::ReadTextFile(folder + draft).value_or("");
      EXPECT_NE(text.find("<script type=\"text/javascript\">"), std::string::npos) << type << " " << draft;
      EXPECT_NE(text.find("charset=\"utf-8\""), std::string::npos) << type << " " << draft;
    }
    EXPECT_TRUE(fs::exists(folder + "gvr_image_folder/gvr.css")) << type;
    EXPECT_TRUE(fs::exists(Resources() + "IMAGES/" + std::to_string(type) + ".jpg")) << type;
  }
  EXPECT_TRUE(fs::exists(Resources() + "DRAFTS/folder.gif"));
  EXPECT_TRUE(fs::exists(Resources() + "IMAGES/tback.png"));
}

TEST(TemplateLibrary, ScriptSlideshowDraftsNameTheElementsTheScriptWrites) {
  for (std::int32_t type : TemplateTypes()) {
    if (type / 1000 != 5) continue;
    const std::string text =
        platform::ReadTextFile(Resources() + "DRAFTS/" + std::to_string(type) + "/javasld.html").value_or("");
    for (const char* part : {"id=\"Galvora_Counter\"", "id=\"Galvora_Comment\"", "Galvora_play()",
                             "Galvora_stop()", "Galvora_gofirst()", "Galvora_goback()", "Galvora_gonext()",
                             "Galvora_golast()"}) {
      EXPECT_NE(text.find(part), std::string::npos) << type << " " << part;
    }
  }
}

TEST(TemplateLibrary, PageScriptsAreCopiesOfTheirOneSourceAndParse) {
  int status = -1;
  const std::string tool = std::string(GALVORA_SOURCE_DIR) + "/tools/copy-page-scripts.sh";
  // The tool's check mode must succeed, which per its message means the copies match
  // tools/page-scripts/; each .js under DRAFTS must then parse with node.
  const std::string output = RunCommand(ShellQuote(tool) + " --check 2>&1", &status);
  EXPECT_EQ(status, 0) << output << "run tools/copy-page-scripts.sh after changing tools/page-scripts/";
  int scripts = 0;
  for (const std::string& file : FilesBelow(Resources() + "DRAFTS")) {
    if (fs::path(file).extension() != ".js") continue;
    ++scripts;
    EXPECT_EQ(RunCommand("node --check " + ShellQuote(file) + " 2>&1", &status), "") << file;
    EXPECT_EQ(status, 0) << file;
  }
  // At least one script must be found, so the loop cannot pass by checking nothing.
  EXPECT_GT(scripts, 0);
}

TEST(TemplateLibrary, ControlSetsHoldEveryButtonAndAPreview) {
  EnsureFreeImage();
  int sets = 0;
  for (const auto& entry : fs::directory_iterator(Resources() + "CTRL")) {
    if (entry.path().extension() != ".config") continue;
    ++sets;
    const std::string config = entry.path().string();
    const int id = platform::ReadProfileInt(config, "CTRL", "ID", 0);
    EXPECT_NE(platform::ReadProfileString(config, "CTRL", "DE", "n/a"), "n/a") << config;
    const int width = platform::ReadProfileInt(config, "CTRL", "SIZEX", 0);
    const int height = platform::ReadProfileInt(config, "CTRL", "SIZEY", 0);
    char number[8];
    // The set's ID names its folder in four digits: ID 7 gives "0007".
    std::snprintf(number, sizeof number, "%04d", id);
    const std::string folder = Resources() + "CTRL/" + number + "/";
    for (const char* button : {"home", "first", "rev", "for", "last", "up", "pause", "back", "next"}) {
      // Each of the nine buttons must load as a GIF whose size equals the set's SIZEX and SIZEY.
      Bitmap picture(FreeImage_Load(FIF_GIF, (folder + button + ".gif").c_str(), 0));
      ASSERT_TRUE(picture) << folder << button;
      EXPECT_EQ(FreeImage_GetWidth(picture.get()), static_cast<unsigned>(width)) << folder << button;
      EXPECT_EQ(FreeImage_GetHeight(picture.get()), static_cast<unsigned>(height)) << folder << button;
    }
    Bitmap preview(FreeImage_Load(FIF_BMP, (folder + "_gvr.bmp").c_str(), 0));
    ASSERT_TRUE(preview) << folder;
    RGBQUAD corner{};
    // Pixel (0,0) is a corner of the preview; FreeImage counts rows from the bottom, so it is the
    // lower left one.
    FreeImage_GetPixelColor(preview.get(), 0, 0, &corner);
    EXPECT_EQ(corner.rgbRed, 255);  // magenta, the transparent colour
    EXPECT_EQ(corner.rgbGreen, 0);
    EXPECT_EQ(corner.rgbBlue, 255);
  }
  // At least three control sets must exist besides passing the checks.
  EXPECT_GE(sets, 3);
}

TEST(TemplateLibrary, ProjectPageFindsItsPages) {
  const std::string de = Resources() + "DE/";
  const std::string frame = platform::ReadTextFile(de + "draft.html").value_or("");
  // The project page frame must hold both placeholders and the shared background picture.
  for (const char* word : {"##DRAFT##", "##IMAGE##", "../IMAGES/tback.png"}) {
    EXPECT_NE(frame.find(word), std::string::npos) << word;
  }
  // Page 0, one page per family and one per fixed type must exist, and no link below DE may be
  // broken.
  for (int page : {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 2001, 2002, 2003, 3001}) {
    EXPECT_TRUE(fs::exists(de + std::to_string(page) + ".html")) << page;
  }
  EXPECT_EQ(BrokenLinksBelow(de), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(Resources() + "de.pdf"));
}

}  // namespace

// Whole runs of the web album types of the template library: real pictures,
// the create command and the run, then every written page checked for its
// name, links, placeholders and scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "model/project.h"
#include "pages/draft_text.h"
#include "platform/text_file.h"
#include "support/page_checks.h"
#include "support/test_support.h"

using namespace testing_support;

namespace {

// node's verdict on every script of `html` not checked before; empty when all parse.
std::string ScriptErrors(const std::string& html, const TempDir& dir, std::set<std::string>& checked) {
  // `checked` is shared across all pages, so a script text seen before is not run through node
  // again.
  std::string errors;
  std::size_t at = 0;
  while ((at = html.find("<script", at)) != std::string::npos) {
    const std::size_t open = html.find('>', at);
    const std::size_t close = html.find("</script>", open);
    if (open == std::string::npos || close == std::string::npos) break;
    // `at` moves past the script before the duplicate check, so the continue below cannot find the
    // same "<script" again and loop forever.
    at = close;
    const std::string script = html.substr(open + 1, close - open - 1);
    if (!checked.insert(script).second) continue;
    WriteBytes(dir / "check.js", script);
    int status = -1;
    const std::string output = RunCommand("node --check " + ShellQuote(dir / "check.js") + " 2>&1", &status);
    // Only failed checks add node's output; the return value is empty when every new script
    // parses.
    if (status != 0) errors += output;
  }
  return errors;
}

class WebAlbumRun : public ::testing::TestWithParam<std::int32_t> {
 protected:
  // Points every resource folder at the shipped tree and selects the type under test. The project
  // is created in projects/Urlaub/.
  WebAlbumRun() {
    project.appFolder = std::string(GALVORA_SOURCE_DIR) + "/";
    project.configFolder = project.appFolder + "resources/CONFIG/";
    project.draftsFolder = project.appFolder + "resources/DRAFTS/";
    project.ctrlFolder = project.appFolder + "resources/CTRL/";
    project.window = &window;
    project.SelectProjectType(GetParam());
    project.createPage.projectFolder = dir / "projects/";
    project.createPage.projectName = "Urlaub";
    std::filesystem::create_directories(dir / "projects");
    std::filesystem::create_directories(dir / "sources");
  }

  // Writes a real 40 by 30 picture with a running number, so source names never repeat, and
  // records the same size on the item.
  void AddImage(const std::string& parent, const std::string& caption = "") {
    const std::string path = dir / ("sources/p" + std::to_string(sources_++) + ".jpg");
    WritePicture(path, 40, 30);
    auto item = std::make_unique<CProjectItem>();
    item->filePath = path;
    item->name = path.substr(path.rfind('/') + 1);
    item->parentPath = parent;
    item->caption = caption;
    item->width = 40;
    item->height = 30;
    project.items.push_back(std::move(item));
  }

  CProjectItem& AddAlbum(const std::string& parent, const std::string& name) {
    auto item = std::make_unique<CProjectItem>();
    item->isAlbum = true;
    item->parentPath = parent;
    item->name = name;
    project.items.push_back(std::move(item));
    return *project.items.back();
  }

  // The create command must report Started; WaitForRun then blocks until the run has finished, so
  // the checks afterwards see all the written files.
  void Run() {
    ASSERT_EQ(project.OnCreateProject().outcome, CProject::CreateResult::Outcome::Started);
    project.WaitForRun();
  }

  // Pages per album for `cells` cells with the template's grid.
  std::int32_t PagesFor(std::int32_t cells) const {
    // Ceiling division: 22 cells on a 3 by 2 grid give (22 + 5) / 6 = 4 pages. A zero grid or an
    // empty album still gets one page.
    const std::int32_t perPage = project.settings.columns * project.settings.rows;
    if (perPage == 0 || cells == 0) return 1;
    return (cells + perPage - 1) / perPage;
  }

  TempDir dir;
  RecordingWindowActions window;
  CProject project;

 private:
  int sources_ = 0;
};

// The root holds three images and two albums, 5 cells. Italien holds 21 images plus Rom, 22 cells.
// The checks expect Italien's pages right after the root's pages, then Rom's single page, then
// Leer: the nested album comes before the later root album.
TEST_P(WebAlbumRun, WritesASoundAlbum) {
  AddImage("/", "Start <b>hier</b>");
  AddImage("/");
  CProjectItem& italien = AddAlbum("/", "Italien");
  AddImage("/");
  CProjectItem& leer = AddAlbum("/", "Leer");
  for (int i = 0; i < 21; ++i) AddImage("/Italien");
  CProjectItem& rom = AddAlbum("/Italien", "Rom");
  AddImage("/Italien/Rom", "Kolosseum");
  AddImage("/Italien/Rom");
  Run();
  const std::string out = project.settings.projectPath;
  ASSERT_EQ(out, dir / "projects/Urlaub/");

  const std::int32_t italienPages = PagesFor(22);
  EXPECT_EQ(italien.pageNumber, PagesFor(5));
  EXPECT_EQ(rom.pageNumber, italien.pageNumber + italienPages);
  EXPECT_EQ(leer.pageNumber, rom.pageNumber + 1);

  std::vector<std::string> names;
  for (std::int32_t k = 0; k <= leer.pageNumber; ++k) names.push_back(PageFileName("gvr", k));
  // From 7001 on, every item, albums included, also gets a slide page, and the combined list is
  // sorted before the comparison.
  if (GetParam() >= 7001) {
    // Every item has its slide page, albums one without picture.
    for (std::size_t i = 0; i < project.items.size(); ++i) {
      names.push_back(SlidePageFileName("gvr", static_cast<std::int32_t>(i)));
    }
    std::sort(names.begin(), names.end());
  }
  EXPECT_EQ(PageNames(out), names);

  const std::string first = platform::ReadTextFile(out + "gvr00000.htm").value_or("");
  // The root caption's markup appears escaped on the first page.
  EXPECT_NE(first.find("Start &lt;b&gt;hier&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(first.find("Urlaub"), std::string::npos);
  EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>{});
  EXPECT_EQ(LeftPlaceholdersBelow(out), std::vector<std::string>{});
  std::set<std::string> checked;
  for (const std::string& name : PageNames(out)) {
    EXPECT_EQ(ScriptErrors(platform::ReadTextFile(out + name).value_or(""), dir, checked), "") << name;
  }
  // Each report entry fails the test and shows its target and reason.
  for (const ReportEntry& entry : project.report.Entries()) ADD_FAILURE() << entry.target << entry.reason;
}

// Album and folder names may hold what a URL or the page tidying would not
// keep as it is: the links must still name the written files.
TEST_P(WebAlbumRun, LinksSurviveAwkwardFolderNames) {
  // Double spaces, #, & and % are what a URL treats specially or what tidying could collapse. The
  // folder must exist under exactly this name, and every link must still find it.
  project.imageSettings.storageFolder = "meine  Bilder";
  AddImage("/");
  AddAlbum("/", "Tag  1 #2 & 50%");
  AddImage("/Tag  1 #2 & 50%");
  AddImage("/Tag  1 #2 & 50%");
  Run();
  const std::string out = project.settings.projectPath;
  ASSERT_TRUE(std::filesystem::exists(out + "meine  Bilder/Tag  1 #2 & 50%"));
  EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>{});
  for (const ReportEntry& entry : project.report.Entries()) ADD_FAILURE() << entry.target << entry.reason;
}

TEST_P(WebAlbumRun, WithoutJavaScriptNoScriptIsLeft) {
  // Types whose settings do not allow switching scripts off are skipped.
  if (!project.projectSettings.noJavaScriptEnabled) GTEST_SKIP() << "the type needs its scripts";
  project.projectSettings.noJavaScript = true;
  AddImage("/");
  AddAlbum("/", "A");
  AddImage("/A");
  Run();
  const std::string out = project.settings.projectPath;
  // The root page and the one page of album A are checked.
  for (std::int32_t k = 0; k < 2; ++k) {
    const std::string page = platform::ReadTextFile(out + PageFileName("gvr", k)).value_or("");
    EXPECT_EQ(page.find("onclick=\"Galvora_openimg"), std::string::npos) << k;
    EXPECT_EQ(page.find("function Galvora_openimg"), std::string::npos) << k;
  }
  EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>{});
  EXPECT_EQ(LeftPlaceholdersBelow(out), std::vector<std::string>{});
}

// Every web album type of the template library that has a draft.
std::vector<std::int32_t> WebAlbumTypes() {
  std::vector<std::int32_t> types;
  const std::string drafts = std::string(GALVORA_SOURCE_DIR) + "/resources/DRAFTS/";
  for (const auto& entry : std::filesystem::directory_iterator(drafts)) {
    if (!std::filesystem::exists(entry.path() / "webalb.html")) continue;
    types.push_back(std::stoi(entry.path().filename().string()));
  }
  std::sort(types.begin(), types.end());
  return types;
}

INSTANTIATE_TEST_SUITE_P(Library, WebAlbumRun, ::testing::ValuesIn(WebAlbumTypes()));

}  // namespace

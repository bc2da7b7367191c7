// Whole runs of the own-page types of the template library with every shipped
// control set: real pictures, the create command and the run, then the pages,
// their links, placeholders and scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "model/project.h"
#include "pages/draft_text.h"
#include "platform/text_file.h"
#include "support/page_checks.h"
#include "support/test_support.h"

using namespace testing_support;

namespace {

// Every script element's text and every event handler of the pages in
// `folder`, read by node as a browser reads them; node's messages, or empty.
std::string ScriptErrorsBelow(const std::string& folder, const TempDir& dir) {
  std::string files;
  int count = 0;
  // Each script goes into its own numbered file, so node's messages name the script that failed.
  // count also tells whether node has to run at all.
  const auto add = [&](const std::string& script) {
    const std::string file = dir / ("script-" + std::to_string(++count) + ".js");
    WriteBytes(file, script);
    files += " " + ShellQuote(file);
  };
  for (const std::string& name : PageNames(folder)) {
    const std::string html = ReadBytes(folder + name);
    // Each search resumes one character after the last find. The script text is taken between the
    // opening tag's '>' and the next closing tag.
    for (std::size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at + 1)) {
      const std::size_t open = html.find('>', at);
      const std::size_t close = html.find("</script>", open);
      // The check stops at the first unterminated script, and returns that page's name instead of
      // node's output.
      if (close == std::string::npos) return name + ": unterminated script";
      add(html.substr(open + 1, close - open - 1));
    }
    // Both spellings of the attribute are searched because the writers use both. The body is
    // wrapped in a function so a "return false" parses.
    for (const std::string opening : {"onclick=\"", "onClick=\"", "href=\"javascript:"}) {
      for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1)) {
        const std::size_t begin = at + opening.size();
        add("function handler() {\n" + html.substr(begin, html.find('"', begin) - begin) + "\n}\n");
      }
    }
  }
  // With no scripts and no handlers, node is not started, and the empty result counts as passing.
  if (count == 0) return "";
  WriteBytes(dir / "check.js",
             "const fs = require('fs'); const vm = require('vm');\n"
             "for (const file of process.argv.slice(2)) {\n"
             "  try { new vm.Script(fs.readFileSync(file, 'utf8'), {filename: file}); }\n"
             "  catch (e) { console.log(file + ': ' + e.message); }\n"
             "}\n");
  int status = -1;
  // Only node's combined output is returned; it is empty when every file parses.
  return RunCommand("node " + ShellQuote(dir / "check.js") + files + " 2>&1", &status);
}

using RunCase = std::tuple<std::int32_t, std::int32_t>;  // project type, control set

// Runs nine cases, each pairing project type 2001, 2002 or 2003 with control set 101, 102 or 103.
// They use the real configuration, drafts and control sets from the source tree.
class OwnPageRun : public ::testing::TestWithParam<RunCase> {
 protected:
  OwnPageRun() {
    project.appFolder = std::string(GALVORA_SOURCE_DIR) + "/";
    project.configFolder = project.appFolder + "resources/CONFIG/";
    project.draftsFolder = project.appFolder + "resources/DRAFTS/";
    project.ctrlFolder = project.appFolder + "resources/CTRL/";
    project.window = &window;
    project.SelectProjectType(std::get<0>(GetParam()));
    project.controlSet = std::get<1>(GetParam());
    project.createPage.projectFolder = dir / "projects/";
    project.createPage.projectName = "Urlaub";
    project.projectSettings.ownPage = dir / "meine seite.html";
    // The own page has a space in its name and CR LF line ends. The checks below expect its text
    // back with LF only, read through ReadTextFile.
    WriteBytes(project.projectSettings.ownPage,
               "<html>\r\n<head><title>Meine Seite</title></head>\r\n<body>\r\n<h1>Fotos</h1>\r\n"
               "##GALVORA##\r\n<p>Ende</p>\r\n</body>\r\n</html>\r\n");
    std::filesystem::create_directories(dir / "projects");
    std::filesystem::create_directories(dir / "sources");
  }

  // Pictures get a real 40×30 image written under sources with matching sizes. Albums get no file
  // at all.
  void AddItem(const std::string& parent, const std::string& name, bool album, const std::string& caption) {
    auto item = std::make_unique<CProjectItem>();
    item->parentPath = parent;
    item->name = name;
    item->isAlbum = album;
    item->caption = caption;
    if (!album) {
      item->filePath = dir / ("sources/" + name);
      WritePicture(item->filePath, 40, 30);
      item->width = 40;
      item->height = 30;
    }
    project.items.push_back(std::move(item));
  }

  TempDir dir;
  RecordingWindowActions window;
  CProject project;
};

TEST_P(OwnPageRun, WritesASoundOwnPage) {
  const std::int32_t type = std::get<0>(GetParam());
  // Quotes and a closing script tag in a caption test the escaping in both the page and the
  // script.
  AddItem("/", "a.jpg", false, "Am \"Strand\" </script>");
  AddItem("/", "b.jpg", false, "");
  // The album and its picture are added only for types whose settings allow albums.
  if (project.albumsAllowed) {
    AddItem("/", "Rom", true, "");
    AddItem("/Rom", "c.jpg", false, "Kolosseum");
  }
  for (int i = 0; i < 13; ++i) AddItem("/", "d" + std::to_string(i) + ".jpg", false, "");
  // OnCreateProject only starts the run. WaitForRun has to finish before the output is read, and
  // any report entry fails the test with its target and reason.
  ASSERT_EQ(project.OnCreateProject().outcome, CProject::CreateResult::Outcome::Started);
  project.WaitForRun();
  for (const ReportEntry& entry : project.report.Entries()) ADD_FAILURE() << entry.target << ": " << entry.reason;

  const std::string out = dir / "projects/Urlaub/";
  const std::vector<std::string> pages = PageNames(out);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front(), "gvr00000.htm");
  // For type 2002 there is one page for each entry of the item list, albums included.
  if (type == 2002) {
    EXPECT_EQ(pages.size(), project.items.size());
  }
  if (type == 2003) {
    EXPECT_EQ(pages.size(), 1u);
  }
  for (const std::string& name : pages) {
    const std::string page = platform::ReadTextFile(out + name).value_or("");
    // Every marker is replaced. The user's text stays on both sides, and the block's end comment
    // is followed by a blank line before the footer paragraph.
    EXPECT_EQ(page.find("##GALVORA##"), std::string::npos) << name;
    EXPECT_NE(page.find("<h1>Fotos</h1>\n"), std::string::npos) << name;
    EXPECT_NE(page.find("<!-- end Galvora -->\n\n<p>Ende</p>"), std::string::npos) << name;
  }
  EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>{});
  EXPECT_EQ(LeftPlaceholdersBelow(out), std::vector<std::string>{});
  EXPECT_EQ(ScriptErrorsBelow(out, dir), "");
  // Buttons go under the storage folder in _ctrl_ plus the set padded to four digits, for example
  // images/_ctrl_0102/. first.gif must be there, and _gvr.bmp must not be copied.
  const std::string buttons = out + project.settings.storageFolder + "/_ctrl_" +
                              ZeroPadded(project.controlSet, 4) + "/";
  EXPECT_TRUE(std::filesystem::is_regular_file(buttons + "first.gif")) << buttons;
  EXPECT_FALSE(std::filesystem::exists(buttons + "_gvr.bmp"));
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndSet, OwnPageRun,
                         ::testing::Combine(::testing::Values(2001, 2002, 2003),
                                            ::testing::Values(101, 102, 103)));

}  // namespace

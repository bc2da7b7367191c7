// The own-page step of types 2001, 2002 and 2003: the exact blocks, the pages
// and links of whole outputs, the marker rules, items without pictures, and
// every generated script read by node.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/project.h"
#include "pages/html_text.h"
#include "pages/draft_text.h"
#include "pages/slideshow_script.h"
#include "support/page_checks.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BrokenLinksBelow;
using testing_support::LeftPlaceholdersBelow;
using testing_support::PageNames;
using testing_support::ReadBytes;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The marker stands on its own line between the heading and the footer, with LF line ends.
// PageWith builds each expected page from this text.
constexpr const char* kUserPage =
    "<html><head><title>Meine Seite</title></head>\n<body>\n<h1>Willkommen</h1>\n##GALVORA##\n"
    "<p>Fuss</p>\n</body></html>\n";

// SetUp writes each of these nine names into set 0101. Every button a page links to then exists,
// and the broken-link check passes.
const char* const kButtons[] = {"home.gif", "first.gif", "rev.gif", "for.gif",  "last.gif",
                                "up.gif",   "pause.gif", "back.gif", "next.gif"};

// Expected blocks are written untidied and passed through the same TidyPage the writer uses, so
// they compare equal to the written text.
std::string Tidied(std::string text) {
  TidyPage(text);
  return text;
}

// The user's page as the step writes it: every marker replaced by `block`.
std::string PageWith(const std::string& block, std::string page = kUserPage) {
  ReplaceAll(page, "##GALVORA##", block);
  return page;
}

std::vector<std::string> Lines(const std::vector<const char*>& parts) {
  return std::vector<std::string>(parts.begin(), parts.end());
}

// The search resumes at pos + 1, so overlapping matches count: "aa" occurs twice in "aaa".
std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1)) ++n;
  return n;
}

// The contents of every <script ...>...</script> element of a page.
std::vector<std::string> Scripts(const std::string& html) {
  std::vector<std::string> scripts;
  std::size_t start = html.find("<script");
  while (start != std::string::npos) {
    const std::size_t open = html.find('>', start);
    const std::size_t close = html.find("</script>", open);
    // A missing '>' makes the closing search start at npos and fail too, so this one check covers
    // both.
    if (open == std::string::npos || close == std::string::npos) {
      scripts.push_back("unterminated script element");
      break;
    }
    scripts.push_back(html.substr(open + 1, close - open - 1));
    // The next search starts at the closing tag, so a "<script" inside a script's text is not
    // taken as a new element.
    start = html.find("<script", close);
  }
  return scripts;
}

// The script of every event attribute and "javascript:" address of a page, each
// as the body of a function (a handler may "return false").
std::vector<std::string> Handlers(const std::string& html) {
  std::vector<std::string> handlers;
  // Both attribute spellings are searched because slideshow buttons use onClick while album and
  // picture links use onclick.
  for (const std::string opening : {"onclick=\"", "onClick=\"", "href=\"javascript:"}) {
    for (std::size_t pos = html.find(opening); pos != std::string::npos;
         pos = html.find(opening, pos + 1)) {
      const std::size_t begin = pos + opening.size();
      const std::size_t end = html.find('"', begin);
      handlers.push_back("function handler() {\n" + html.substr(begin, end - begin) + "\n}\n");
    }
  }
  return handlers;
}

// Reads every file named on its command line as a classic script, the way a
// browser reads a script element, without running it; prints each syntax error.
constexpr const char* kScriptChecker =
    "const fs = require('fs'); const vm = require('vm');\n"
    "for (const file of process.argv.slice(2)) {\n"
    "  try { new vm.Script(fs.readFileSync(file, 'utf8'), {filename: file}); }\n"
    "  catch (e) { console.log(file + ': ' + e.message); process.exitCode = 1; }\n"
    "}\n";

// Every script and handler of every page in `folder`, read by node in one run.
void ExpectScriptsParse(const std::string& folder) {
  // Files are named after their page plus a running number, so node's messages show where each
  // error came from.
  TempDir dir;
  WriteBytes(dir / "check.js", kScriptChecker);
  std::string files;
  int count = 0;
  for (const std::string& name : PageNames(folder)) {
    const std::string html = ReadBytes(folder + name);
    std::vector<std::string> scripts = Scripts(html);
    for (const std::string& handler : Handlers(html)) scripts.push_back(handler);
    for (const std::string& script : scripts) {
      const std::string file = dir / (name + "-" + std::to_string(++count) + ".js");
      WriteBytes(file, script);
      files += " " + ShellQuote(file);
    }
  }
  // A page set without any script starts no node at all.
  if (count == 0) return;
  int status = -1;
  const std::string output = RunCommand("node " + ShellQuote(dir / "check.js") + files + " 2>&1", &status);
  // The checker sets a failing exit code for any syntax error, and its printed messages show which
  // file failed.
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "");
}

class OwnPageTest : public ::testing::Test {
 protected:
  // SetUp builds set 0101 with its nine button files and a config giving buttons 24 wide and 20
  // high. It also writes folder.gif in drafts and the settings every test starts from, including
  // the own page on disk.
  void SetUp() override {
    testing_support::EnsureFreeImage();
    const std::string ctrl = root / "ctrl/";
    fs::create_directories(ctrl + "0101");
    for (const char* button : kButtons) WriteBytes(ctrl + "0101/" + button, "GIF89a");
    WriteBytes(ctrl + "0101.config", "[CTRL]\r\nDE=Grau\r\nID=101\r\nSIZEX=24\r\nSIZEY=20\r\n");
    fs::create_directories(root / "drafts");
    WriteBytes(root / "drafts/folder.gif", "GIF89a");
    fs::create_directories(out);

    project.ctrlFolder = ctrl;
    project.draftsFolder = root / "drafts/";
    project.controlSet = 101;
    project.albumsAllowed = true;
    JobSettings& s = project.settings;
    s.projectName = "Urlaub";
    s.projectPath = out;
    s.shortName = "gvr";
    s.storageFolder = "images";
    s.ownPage = root / "page.htm";
    s.columns = 2;
    s.rows = 0;
    s.tableBorder = 1;
    s.cellSpacing = 2;
    s.cellPadding = 3;
    s.backgroundColor = "#FFFFFF";
    s.borderColor = "(Standard)";
    s.fontFace = "Arial";
    s.linkColor = "#0000FF";
    s.heightA = 100;
    // A nonzero width for size B makes images link to their larger picture. The slideshow test
    // that sets it to 0 gets no link.
    s.widthB = 640;
    // Appears in the slideshow script as Galvora_speed=5000.
    s.slideDuration = 5000;
    WriteBytes(s.ownPage, kUserPage);
  }

  // The returned reference stays valid after further pushes, because items holds unique_ptrs and
  // the items themselves never move.
  CProjectItem& Add(const std::string& parent, const std::string& name, bool album) {
    auto item = std::make_unique<CProjectItem>();
    item->parentPath = parent;
    item->name = name;
    item->isAlbum = album;
    project.items.push_back(std::move(item));
    return *project.items.back();
  }
  CProjectItem& Album(const std::string& parent, const std::string& name) { return Add(parent, name, true); }
  // Every image has the same name. The written names come from Produce's numbering, not from the
  // item's name.
  CProjectItem& Image(const std::string& parent, const std::string& caption = "") {
    CProjectItem& item = Add(parent, "photo.jpg", false);
    item.caption = caption;
    return item;
  }
  void Images(const std::string& parent, int count) {
    for (int i = 0; i < count; ++i) Image(parent);
  }

  // Gives every image `sizes` pictures named as the run names them, and writes them.
  void Produce(int sizes) {
    // Up to three sizes, one prefix each. Produce(2) gives every image an A and a B picture, in
    // that order in outputFiles.
    static const char* const kPrefixes[] = {"gvra", "gvrb", "gvrc"};
    for (int size = 0; size < sizes; ++size) {
      int n = 0;
      // n runs through the whole item list in order, across albums, and starts again for each
      // size. The second image, lying in /Rom, gets images/Rom/gvra00001.jpg.
      for (const auto& item : project.items) {
        if (item->isAlbum) continue;
        // "/" has length 1, so top-level images go straight into images/. "/A/C" becomes "A/C/".
        const std::string rel = item->parentPath.size() > 1 ? item->parentPath.substr(1) + "/" : "";
        const std::string address = "images/" + rel + kPrefixes[size] + ZeroPadded(n++, 5) + ".jpg";
        fs::create_directories(fs::path(out + address).parent_path());
        WriteBytes(out + address, "picture");
        item->outputFiles.push_back(address);
      }
    }
  }

  // The page steps of a run, in the run's order.
  void Run(std::int32_t type) {
    // Resources and buttons are copied before the page is written, as in a run, so folder.gif and
    // the button links resolve.
    project.projectType = type;
    project.CopyTemplateResources(out);
    project.CopyControlSet(out);
    project.WriteOwnWebPage(out);
  }

  // Page keeps the bytes as written, with CR LF. The tests that search it use "\r\n".
  std::string Page(int number) { return ReadBytes(out + PageFileName("gvr", number)); }
  // PageText reads through ReadTextFile, so it can be compared with expected text built with LF.
  std::string PageText(int number) { return *ReadTextFile(out + PageFileName("gvr", number)); }

  // Checks three things: no link points at a missing file, no placeholder is left, and node parses
  // every script.
  void ExpectSoundOutput() {
    EXPECT_EQ(BrokenLinksBelow(out), std::vector<std::string>());
    EXPECT_EQ(LeftPlaceholdersBelow(out), std::vector<std::string>());
    ExpectScriptsParse(out);
  }

  TempDir root;
  const std::string out = root / "out/";
  CProject project;
};

// The style block for the fixture's font and colours.
const std::string kStyle =
    "<style type=\"text/css\">\n"
    ".GalvoraCSS {font-family:Arial; }\n"
    ".GalvoraNAV a {text-decoration:none; font-family:Arial; color:#0000FF; }\n"
    ".GalvoraNAV a:link {text-decoration:none; font-family:Arial; color:#0000FF; }\n"
    ".GalvoraNAV a:visited {text-decoration:none; font-family:Arial; color:#0000FF; }\n"
    ".GalvoraNAV a:active {text-decoration:none; font-family:Arial; color:#0000FF; }\n"
    ".GalvoraNAV a:hover {text-decoration:none; font-family:Arial; color:#0000FF; }\n"
    ".GalvoraNAV {text-decoration:none; font-family:Arial; color:#0000FF; }\n"
    "</style>\n";

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += part;
  return text;
}

// Captions are not shown on album pages. The album cell links to the album's page and shows
// folder.gif with the album's name.
TEST_F(OwnPageTest, AlbumPagesCarryTheExactBlocks) {
  Image("/", "nicht gezeigt");
  Album("/", "Rom");
  Image("/Rom");
  Produce(2);
  // This is the image inside /Rom. With only its A picture it is shown without a link.
  project.items[2]->outputFiles.resize(1);  // only size A for this one: no link
  Run(2001);

  // Top album on page 0, and /Rom on page 1.
  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm", "gvr00001.htm"}));
  const std::string script =
      "<script type=\"text/javascript\">\nfunction GalvoraOpenWin (x) {\n"
      "{GalvoraWindow = window.open(x,\"GalvoraWindow\", "
      "\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
      "GalvoraWindow.focus(); }\n}\n</script>\n";
  const std::string table =
      "<table class=\"GalvoraCSS\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\" width=\"100%\" "
      "bgcolor=\"#FFFFFF\">\n";
  const std::string top = Joined({
      "\n<!-- begin Galvora -->\n", script, kStyle, table,
      "<tr><td width=\"100%\" colspan=\"2\">\nUrlaub\n</td></tr>\n",
      "<tr>\n",
      "<td class=\"GalvoraNAV\" width=\"50%\"><center><a href=\"images/gvrb00000.jpg\" "
      "onclick=\"GalvoraOpenWin (this.href); return false\"><img src=\"images/gvra00000.jpg\" "
      "border=\"0\"></a></td>\n",
      "<td class=\"GalvoraNAV\" width=\"50%\"><center><a href=\"gvr00001.htm\"><img "
      "src=\"images/_gvr_2001/folder.gif\" border=\"0\"><br>Rom</a></td>\n",
      "</tr>\n",
      "</table>\n<!-- end Galvora -->\n"});
  // The single top page has no button bar. The /Rom page below has one cell plus one filler, a
  // title with the album path, and a bar. In that bar, home and up lead to page 0, while first,
  // rev, for and last stay unlinked because there is one page.
  EXPECT_EQ(PageText(0), PageWith(Tidied(top)));

  const std::string button = "<td width=\"1%\" valign=\"middle\" align=\"center\">";
  const std::string rom = Joined({
      "\n<!-- begin Galvora -->\n", script, kStyle, table,
      "<tr><td width=\"100%\" colspan=\"2\">\n/Rom\n</td></tr>\n",
      "<tr>\n",
      "<td class=\"GalvoraNAV\" width=\"50%\"><center><img src=\"images/Rom/gvra00001.jpg\" "
      "border=\"0\"></td>\n",
      "<td width=\"50\" align=\"center\">&nbsp;</td>",
      "</tr>\n",
      "<tr><td width=\"100%\" colspan=\"2\"><center>\n",
      "<table class=\"GalvoraCSS\" border=\"0\" width=\"100%\" cellspacing=\"5\" cellpadding=\"0\">\n",
      "<tr>\n",
      button, "<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/home.gif\" border=\"0\"></a></td>\n",
      button, "<img src=\"images/_ctrl_0101/first.gif\" border=\"0\"></td>\n",
      button, "<img src=\"images/_ctrl_0101/rev.gif\" border=\"0\"></td>\n",
      "<td width=\"94%\" class=\"GalvoraNAV\" valign=\"middle\" align=\"center\">\n[1]\n</td>\n",
      button, "<img src=\"images/_ctrl_0101/for.gif\" border=\"0\"></td>\n",
      button, "<img src=\"images/_ctrl_0101/last.gif\" border=\"0\"></td>\n",
      button, "<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/up.gif\" border=\"0\"></a></td>\n",
      "</tr></table>\n",
      "\n</center></td></tr>\n",
      "</table>\n<!-- end Galvora -->\n"});
  EXPECT_EQ(PageText(1), PageWith(Tidied(rom)));
  // The first LF comes right after the first CR, so the page was written with CR LF.
  EXPECT_EQ(Page(1).find("\n"), Page(1).find("\r\n") + 1) << "pages are written with CR LF";
  ExpectSoundOutput();
}

// rows = 0 puts all cells on one page. Seven cells in three columns make rows of 3, 3 and 1, and
// the last row is padded with two empty cells.
TEST_F(OwnPageTest, AlbumRowsAreCompletedWithEmptyCells) {
  project.settings.columns = 3;
  Images("/", 7);
  Produce(2);
  Run(2001);

  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm"}));
  const std::string page = Page(0);
  EXPECT_EQ(Count(page, "<td class=\"GalvoraNAV\" width=\"33%\">"), 7u);
  EXPECT_EQ(Count(page, "<tr>\r\n<td class=\"GalvoraNAV\""), 3u);
  EXPECT_EQ(Count(page, "<td width=\"33\" align=\"center\">&nbsp;</td>"), 2u);
  // No album cells mean no folder.gif, and a single top page has no bar, so no picture of either
  // kind appears.
  EXPECT_EQ(Count(page, ".gif"), 0u) << "a top album on one page has no button bar";
  ExpectSoundOutput();
}

// Twelve cells fit on a page, so 25 images make pages of 12, 12 and 1. The last row of the last
// page gets three fillers.
TEST_F(OwnPageTest, AlbumPagesOfTwentyFiveImagesInFourByThree) {
  project.settings.columns = 4;
  project.settings.rows = 3;
  Images("/", 25);
  Produce(2);
  Run(2001);

  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm", "gvr00001.htm", "gvr00002.htm"}));
  const std::string cell = "<td class=\"GalvoraNAV\" width=\"25%\">";
  EXPECT_EQ(Count(Page(0), cell), 12u);
  EXPECT_EQ(Count(Page(1), cell), 12u);
  EXPECT_EQ(Count(Page(2), cell), 1u);
  EXPECT_EQ(Count(Page(2), "<td width=\"25\" align=\"center\">&nbsp;</td>"), 3u);

  const std::string first = Page(0);
  // On the first page home, rev and up are unlinked. for leads to page 1 and last to page 2.
  EXPECT_NE(first.find("<img src=\"images/_ctrl_0101/home.gif\" border=\"0\"></td>"), std::string::npos);
  EXPECT_NE(first.find("<img src=\"images/_ctrl_0101/rev.gif\" border=\"0\"></td>"), std::string::npos);
  EXPECT_NE(first.find("<a href=\"gvr00001.htm\"><img src=\"images/_ctrl_0101/for.gif\""), std::string::npos);
  EXPECT_NE(first.find("<a href=\"gvr00002.htm\"><img src=\"images/_ctrl_0101/last.gif\""), std::string::npos);
  EXPECT_NE(first.find("<img src=\"images/_ctrl_0101/up.gif\" border=\"0\"></td>"), std::string::npos);
  // The page list marks the current page in brackets and links the others.
  EXPECT_NE(first.find("[1]\r\n| <a href=\"gvr00001.htm\">2</a>"), std::string::npos);
  // The middle page links first and rev to page 0 and for to page 2.
  const std::string middle = Page(1);
  EXPECT_NE(middle.find("<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/first.gif\""), std::string::npos);
  EXPECT_NE(middle.find("<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/rev.gif\""), std::string::npos);
  EXPECT_NE(middle.find("<a href=\"gvr00002.htm\"><img src=\"images/_ctrl_0101/for.gif\""), std::string::npos);
  const std::string last = Page(2);
  EXPECT_NE(last.find("<img src=\"images/_ctrl_0101/for.gif\" border=\"0\"></td>"), std::string::npos);
  EXPECT_NE(last.find("<img src=\"images/_ctrl_0101/last.gif\" border=\"0\"></td>"), std::string::npos);
  ExpectSoundOutput();
}

// Three cells per page. An album's pages come right after its parent's pages, with the whole
// subtree of A before B. That is why B's cell on page 1 leads to page 5.
TEST_F(OwnPageTest, NestedAlbumsAreNumberedInPreOrder) {
  project.settings.columns = 3;
  project.settings.rows = 1;
  Images("/", 2);
  Album("/", "A");
  Album("/", "B");
  Images("/A", 4);
  Album("/A", "C");
  Image("/A/C");
  Image("/B");
  Produce(2);
  Run(2001);

  // Top album: 4 cells on 2 pages (0, 1); /A: 5 cells on 2 pages (2, 3); /A/C: 4; /B: 5.
  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm", "gvr00001.htm", "gvr00002.htm", "gvr00003.htm",
                                   "gvr00004.htm", "gvr00005.htm"}));
  EXPECT_NE(Page(0).find("<a href=\"gvr00002.htm\"><img src=\"images/_gvr_2001/folder.gif\" border=\"0\"><br>A</a>"),
            std::string::npos);
  EXPECT_NE(Page(1).find("<a href=\"gvr00005.htm\"><img src=\"images/_gvr_2001/folder.gif\" border=\"0\"><br>B</a>"),
            std::string::npos);
  // C is the fifth cell of /A, which puts it on A's second page.
  EXPECT_NE(Page(3).find("<a href=\"gvr00004.htm\"><img src=\"images/_gvr_2001/folder.gif\" border=\"0\"><br>C</a>"),
            std::string::npos);
  EXPECT_NE(Page(4).find("/A/C\r\n"), std::string::npos);
  // up leads to the first page of the parent album, and home always to page 0.
  EXPECT_NE(Page(4).find("<a href=\"gvr00002.htm\"><img src=\"images/_ctrl_0101/up.gif\""), std::string::npos);
  EXPECT_NE(Page(5).find("<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/up.gif\""), std::string::npos);
  EXPECT_NE(Page(5).find("<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/home.gif\""), std::string::npos);
  ExpectSoundOutput();
}

// One page per image. A set table width and border colour appear on the table, and the caption's
// markup is escaped.
TEST_F(OwnPageTest, PicturePagesCarryTheExactBlocks) {
  project.settings.tableWidth = 500;
  project.settings.borderColor = "#00FF00";
  Image("/", "Erstes");
  Image("/", "Am <b>Strand</b>");
  Image("/");
  Produce(2);
  Run(2002);

  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm", "gvr00001.htm", "gvr00002.htm"}));
  const std::string button = "<td width=\"1%\" valign=\"middle\" align=\"center\">";
  // Picture pages show "n/total" in the title row and have no home or up button. The picture links
  // to its B size in the pop-up window.
  const std::string middle = Joined({
      "\n<!-- begin Galvora -->\n",
      "<script type=\"text/javascript\">\nfunction GalvoraOpenWin (x) {\n"
      "{GalvoraWindow = window.open(x,\"GalvoraWindow\",\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
      "GalvoraWindow.focus(); }\n}\n</script>\n",
      kStyle,
      "<table class=\"GalvoraCSS\"  border=\"1\" cellspacing=\"2\" cellpadding=\"3\" width=\"500\" "
      "bgcolor=\"#FFFFFF\" bordercolor=\"#00FF00\">\n",
      "<tr>\n<td align=\"left\">Urlaub</td>\n<td align=\"right\">2/3</td></tr>\n",
      "<tr>\n<td height=\"108\" width=\"100%\" colspan=\"2\">\n<center>\n",
      "<a href=\"images/gvrb00001.jpg\" onclick=\"GalvoraOpenWin (this.href); return false\">"
      "<img src=\"images/gvra00001.jpg\" border=\"0\"></a></center></td></tr>\n",
      "<tr>\n<td width=\"100%\" colspan=\"2\">\n<center>Am &lt;b&gt;Strand&lt;/b&gt;</center></td></tr>\n",
      "<tr>\n<td width=\"100%\" height=\"30\" colspan=\"2\">\n",
      "<table class=\"GalvoraCSS\" border=\"0\" width=\"100%\" cellspacing=\"5\" cellpadding=\"0\">\n",
      "<tr>\n",
      button, "<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/first.gif\" border=\"0\"></a></td>\n",
      button, "<a href=\"gvr00000.htm\"><img src=\"images/_ctrl_0101/rev.gif\" border=\"0\"></a></td>\n",
      "<td width=\"96%\" class=\"GalvoraNAV\" valign=\"middle\" align=\"center\">\n",
      "<a href=\"gvr00000.htm\">1</a> \n | [2]\n | <a href=\"gvr00002.htm\">3</a> \n</td>\n",
      button, "<a href=\"gvr00002.htm\"><img src=\"images/_ctrl_0101/for.gif\" border=\"0\"></a></td>\n",
      button, "<a href=\"gvr00002.htm\"><img src=\"images/_ctrl_0101/last.gif\" border=\"0\"></a></td>\n",
      "</tr></table>\n",
      "</td></tr></table>\n",
      "<!-- end Galvora -->\n"});
  EXPECT_EQ(PageText(1), PageWith(Tidied(middle)));

  const std::string first = Page(0);
  EXPECT_NE(first.find(">1/3</td>"), std::string::npos);
  EXPECT_NE(first.find("<img src=\"images/_ctrl_0101/first.gif\" border=\"0\"></td>"), std::string::npos);
  EXPECT_NE(first.find("<img src=\"images/_ctrl_0101/rev.gif\" border=\"0\"></td>"), std::string::npos);
  const std::string last = Page(2);
  EXPECT_NE(last.find(">3/3</td>"), std::string::npos);
  EXPECT_NE(last.find("<img src=\"images/_ctrl_0101/for.gif\" border=\"0\"></td>"), std::string::npos);
  EXPECT_NE(last.find("<img src=\"images/_ctrl_0101/last.gif\" border=\"0\"></td>"), std::string::npos);
  EXPECT_EQ(last.find("<center>\r\n</center>"), std::string::npos);
  // The third image has no caption, so its page has only the picture row and no empty caption row.
  EXPECT_EQ(Count(last, "colspan=\"2\">\r\n<center>"), 1u) << "no caption row without a caption";
  ExpectSoundOutput();
}

// Only the slideshow block starts with an extra comment line. The counter and comment spans start
// on the first image. pause starts and for resumes the show, and the other four buttons move
// through the images.
TEST_F(OwnPageTest, SlideshowPageCarriesTheExactBlock) {
  Image("/", "Erstes");
  Image("/");
  Produce(2);
  // The second image keeps only its A picture, so the link array gets an entry for the first image
  // only.
  project.items[1]->outputFiles.resize(1);
  Run(2003);

  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm"}));
  // The script is built from the same items and settings, so the expected block carries exactly
  // what the writer puts in.
  const SlideshowScript script = BuildSlideshowScript(project.items, project.settings);
  const std::string button = "<td width=\"1%\" valign=\"middle\" align=\"center\">";
  const std::string block = Joined({
      "\n<!-- Ostrel Galvora 2.03 -->\n<!-- begin Galvora -->\n",
      "<script type=\"text/javascript\">\n<!--\n", script.script, "//-->\n</script>\n",
      kStyle,
      "<table class=\"GalvoraCSS\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\" width=\"100%\" "
      "bgcolor=\"#FFFFFF\">",
      "<tr>\n<td align=\"left\">Urlaub</td>\n<td align=\"right\">",
      "<p><span id=\"Galvora_Counter\">1/2</span><p>\n</td></tr>\n",
      "<tr>\n<td height=\"108\" width=\"100%\" colspan=\"2\">\n<center>\n",
      "<a href=\"javascript:Galvora_openimg()\"><img name=\"Galvora_Image\" id=\"Galvora_Image\" "
      "src=\"images/gvra00000.jpg\" border=\"0\"></a>\n",
      "</center></td></tr>\n",
      "<tr>\n<td width=\"100%\" colspan=\"2\">\n<center><p><span id=\"Galvora_Comment\">Erstes</span></p>\n"
      "</center></td></tr>\n",
      "<tr>\n<td width=\"100%\" height=\"30\" colspan=\"2\">\n",
      "<table class=\"GalvoraCSS\" border=\"0\" width=\"100%\" cellspacing=\"5\" cellpadding=\"0\">\n",
      "<tr>\n",
      button, "<a href=\"#\" onClick=\"Galvora_stop();\"><img src=\"images/_ctrl_0101/pause.gif\" border=\"0\"></a>\n</td>\n",
      button, "<a href=\"#\" onClick=\"Galvora_play();\"><img src=\"images/_ctrl_0101/for.gif\" border=\"0\"></a>\n</td>\n",
      "<td width=\"94%\" class=\"GalvoraNAV\" valign=\"middle\" align=\"center\">&nbsp;</td>\n",
      button, "<a href=\"#\" onClick=\"Galvora_gofirst();\"><img src=\"images/_ctrl_0101/first.gif\" border=\"0\"></a>\n</td>\n",
      button, "<a href=\"#\" onClick=\"Galvora_goback();\"><img src=\"images/_ctrl_0101/back.gif\" border=\"0\"></a>\n</td>\n",
      button, "<a href=\"#\" onClick=\"Galvora_gonext();\"><img src=\"images/_ctrl_0101/next.gif\" border=\"0\"></a>\n</td>\n",
      button, "<a href=\"#\" onClick=\"Galvora_golast();\"><img src=\"images/_ctrl_0101/last.gif\" border=\"0\"></a>\n</td>\n",
      "</tr></table>\n",
      "</td></tr></table>\n",
      "<!-- end Galvora -->\n"});
  EXPECT_EQ(PageText(0), PageWith(Tidied(block)));
  EXPECT_NE(Page(0).find("Galvora_lnkarray[0]=\"images/gvrb00000.jpg\";"), std::string::npos);
  EXPECT_EQ(Page(0).find("Galvora_lnkarray[1]"), std::string::npos);
  ExpectSoundOutput();
}

TEST_F(OwnPageTest, SlideshowWithoutLargerPicturesHasNoAnchor) {
  Images("/", 2);
  Produce(1);
  // Without size B the image is not wrapped in a javascript anchor.
  project.settings.widthB = 0;
  Run(2003);
  const std::string page = Page(0);
  EXPECT_NE(page.find("<center>\r\n<img name=\"Galvora_Image\" id=\"Galvora_Image\" src=\"images/gvra00000.jpg\" "
                      "border=\"0\">\r\n</center>"),
            std::string::npos);
  EXPECT_EQ(page.find("javascript:Galvora_openimg()"), std::string::npos);
  ExpectSoundOutput();
}

TEST_F(OwnPageTest, SlideshowScriptsParseWithAndWithoutFade) {
  for (int fade : {0, 1}) {
    SCOPED_TRACE(fade);
    // Items are rebuilt each round. Produce then rewrites the same file names and fills new
    // outputFiles lists.
    project.items.clear();
    Images("/", 3);
    Produce(2);
    project.settings.fadeEffect = fade;
    Run(2003);
    const std::string page = Page(0);
    EXPECT_EQ(page.find("function Galvora_fadein()") != std::string::npos, fade == 1);
    EXPECT_NE(page.find("var Galvora_speed=5000;"), std::string::npos);
    ExpectSoundOutput();
  }
}

// What the browser's script would hold: each caption as the HTML text it shows.
TEST_F(OwnPageTest, SlideshowCaptionsSurviveAsScriptStrings) {
  // Each caption is awkward to carry inside a script string: quotes, backslashes, a line break, a
  // closing script tag, a comment opener, and non-ASCII text.
  const std::vector<std::string> captions = {
      "Fritz' \"Boot\"", "C:\\Bilder\\neu", "zwei\nZeilen", "Ende </script> hier", "<!-- kein Kommentar",
      "Straße am Meer"};
  Image("/", "Erstes");
  for (const std::string& caption : captions) Image("/", caption);
  Produce(2);
  Run(2003);

  const std::vector<std::string> scripts = Scripts(ReadBytes(out + "gvr00000.htm"));
  ASSERT_EQ(scripts.size(), 1u);
  // Minimal document and Image objects let the script's top level run in node without a browser.
  std::string program = "var document = {getElementById: function () { return {style: {}}; }};\n";
  program += "function Image() {}\n" + scripts[0];
  // Index 0 holds the first image's caption, "Erstes", so the loop starts at 1. Hex output keeps
  // line breaks and UTF-8 bytes comparable exactly.
  program += "\nfor (var k = 1; k < Galvora_comarray.length; k++) "
             "console.log(Buffer.from(Galvora_comarray[k], 'utf8').toString('hex'));\n";
  TempDir dir;
  WriteBytes(dir / "run.js", program);
  int status = -1;
  const std::string output = RunCommand("node " + ShellQuote(dir / "run.js") + " 2>&1", &status);
  ASSERT_EQ(status, 0) << output << program;
  std::string expected;
  for (const std::string& caption : captions) {
    static const char kHex[] = "0123456789abcdef";
    // The script must hold each caption as its HTML-escaped text, byte for byte.
    for (unsigned char byte : HtmlText(caption)) {
      expected += kHex[byte >> 4];
      expected += kHex[byte & 15];
    }
    expected += '\n';
  }
  EXPECT_EQ(output, expected);
}

// Each upper-case marker gets its own block, and the lower-case one stays as written. This holds
// for every own-page type.
TEST_F(OwnPageTest, MarkerTwiceGetsTheBlockTwice) {
  WriteBytes(project.settings.ownPage, "<p>##GALVORA##</p>\n<div>##GALVORA##</div>\n<i>##galvora##</i>\n");
  for (std::int32_t type : {2001, 2002, 2003}) {
    SCOPED_TRACE(type);
    project.items.clear();
    Images("/", 2);
    Produce(2);
    Run(type);
    const std::string page = Page(0);
    EXPECT_EQ(Count(page, "<!-- begin Galvora -->"), 2u);
    EXPECT_EQ(Count(page, "<!-- end Galvora -->"), 2u);
    EXPECT_EQ(Count(page, "##GALVORA##"), 0u);
    EXPECT_EQ(Count(page, "<i>##galvora##</i>"), 1u);
    // The block begins with a line break, so it starts on the line after "<p>".
    EXPECT_EQ(page.find("<p>\r\n<!-- "), 0u);
    ExpectSoundOutput();
  }
}

// Lower case, no marker, a missing file and an empty path each stop the step before any page is
// written.
TEST_F(OwnPageTest, PagesWithoutTheMarkerAreNotUsed) {
  Images("/", 2);
  Produce(2);
  const struct {
    const char* name;
    std::string path;
    const char* content;
  } cases[] = {
      {"lower case", root / "lower.htm", "<p>##galvora##</p>"},
      {"no marker", root / "plain.htm", "<p>nichts</p>"},
      {"missing", root / "missing.htm", nullptr},
      {"none chosen", "", nullptr},
  };
  for (const auto& c : cases) {
    for (std::int32_t type : {2001, 2002, 2003}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(type));
      if (c.content) WriteBytes(c.path, c.content);
      project.settings.ownPage = c.path;
      // The report is cleared each round, so the single entry belongs to this case and type.
      project.report.Clear();
      project.projectType = type;
      project.WriteOwnWebPage(out);
      EXPECT_EQ(PageNames(out), std::vector<std::string>());
      EXPECT_EQ(project.report.Entries().size(), 1u);
    }
  }
}

// With noJavaScript set, types 2001 and 2002 drop the script and the onclick attribute but keep
// the link to the larger picture.
TEST_F(OwnPageTest, WithoutJavaScriptThePopUpGoesAndTheAnchorsStay) {
  project.settings.noJavaScript = 1;
  for (std::int32_t type : {2001, 2002}) {
    SCOPED_TRACE(type);
    project.items.clear();
    Images("/", 2);
    Produce(2);
    Run(type);
    const std::string page = Page(0);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("onclick"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"images/gvrb00000.jpg\" ><img src=\"images/gvra00000.jpg\""), std::string::npos);
    ExpectSoundOutput();
  }
  // The slideshow still writes its script, because its buttons cannot work without one.
  project.items.clear();
  Images("/", 2);
  Produce(2);
  Run(2003);
  EXPECT_NE(Page(0).find("<script type=\"text/javascript\">"), std::string::npos);
  ExpectSoundOutput();
}

// Three problem items: an empty album, an image whose picture list is cleared, and an image with
// both sizes. No page may get an empty src, and nothing is reported.
TEST_F(OwnPageTest, ItemsWithoutPicturesGetSoundPages) {
  Album("/", "Leer");
  Image("/", "ohne Bild");
  Image("/", "mit Bild");
  Produce(2);
  project.items[1]->outputFiles.clear();
  for (std::int32_t type : {2001, 2002, 2003}) {
    SCOPED_TRACE(type);
    // Pages of the previous type are removed so each type's pages are checked alone.
    for (const std::string& name : PageNames(out)) fs::remove(out + name);
    project.report.Clear();
    Run(type);
    EXPECT_FALSE(PageNames(out).empty());
    for (const std::string& name : PageNames(out)) {
      EXPECT_EQ(ReadBytes(out + name).find("src=\"\""), std::string::npos) << name;
    }
    EXPECT_TRUE(project.report.Empty());
    ExpectSoundOutput();
  }
  // Type 2003 ran last and writes a single page.
  EXPECT_EQ(PageNames(out), Lines({"gvr00000.htm"}));
}

TEST_F(OwnPageTest, EmptyProject) {
  const struct {
    std::int32_t type;
    std::vector<std::string> pages;
  } cases[] = {{2002, {}}, {2001, {"gvr00000.htm"}}, {2003, {"gvr00000.htm"}}};
  // Pages are not removed between cases. 2002 runs first and writes nothing, so each later list
  // holds only that type's page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Run(c.type);
    EXPECT_EQ(PageNames(out), c.pages);
    for (const std::string& name : PageNames(out)) {
      EXPECT_EQ(ReadBytes(out + name).find("src=\"\""), std::string::npos) << name;
    }
    ExpectSoundOutput();
  }
  // The slideshow ran last. With no images its counter reads 1/0.
  EXPECT_NE(Page(0).find("<span id=\"Galvora_Counter\">1/0</span>"), std::string::npos);
}

// Width 0 becomes 100%. An empty colour or "(Standard)" leaves its attribute out, and any other
// text is used as given. Each expected fragment starts at cellpadding, so it fits every type's
// table opening.
TEST_F(OwnPageTest, TableOpeningFollowsTheSettings) {
  const struct {
    std::int32_t width;
    const char* background;
    const char* border;
    const char* expected;
  } cases[] = {
      {0, "", "", "cellpadding=\"3\" width=\"100%\">"},
      {0, "(Standard)", "(Standard)", "cellpadding=\"3\" width=\"100%\">"},
      {640, "#112233", "", "cellpadding=\"3\" width=\"640\" bgcolor=\"#112233\">"},
      {0, "(Standard)", "#445566", "cellpadding=\"3\" width=\"100%\" bordercolor=\"#445566\">"},
      {10, "rot", "blau", "cellpadding=\"3\" width=\"10\" bgcolor=\"rot\" bordercolor=\"blau\">"},
  };
  Images("/", 1);
  Produce(1);
  for (const auto& c : cases) {
    for (std::int32_t type : {2001, 2002, 2003}) {
      SCOPED_TRACE(std::string(c.expected) + " " + std::to_string(type));
      project.settings.tableWidth = c.width;
      project.settings.backgroundColor = c.background;
      project.settings.borderColor = c.border;
      Run(type);
      EXPECT_NE(Page(0).find(c.expected), std::string::npos);
    }
  }
}

// Set 0101's config gives buttons 20 high, and the bar row is 30 high. With no config for set 102
// the row is 10 high, so the height is the button height plus 10.
TEST_F(OwnPageTest, ButtonRowHeightFollowsTheControlSet) {
  Images("/", 1);
  Produce(1);
  project.controlSet = 102;  // no such set: only the bar's spacing
  Run(2002);
  // The buttons still point into _ctrl_0102 even though that set has no files.
  EXPECT_NE(Page(0).find("<td width=\"100%\" height=\"10\" colspan=\"2\">"), std::string::npos);
  EXPECT_NE(Page(0).find("images/_ctrl_0102/first.gif"), std::string::npos);
}

}  // namespace

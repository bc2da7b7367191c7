// Web album pages: exact pages from small drafts made here, and whole runs on
// generated projects checked for names, numbering, navigation and links.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/project.h"
#include "pages/draft_text.h"
#include "support/page_checks.h"
#include "support/test_support.h"

using namespace testing_support;

namespace {

// Builds one table cell per index: the comment and image keys are padded to three digits, while
// the EXIF keys use the bare number. For example, index 7 gives "<td>GVR_007_COMMENT GVR_007
// GVR_EXIF_MAKE_7 GVR_EXIF_ISO_7</td>".
std::string Cells(int count) {
  std::string text;
  for (int c = 0; c < count; ++c) {
    const std::string n = std::to_string(c);
    const std::string key = "GVR_" + ZeroPadded(c, 3);
    text += "<td>" + key + "_COMMENT " + key + " GVR_EXIF_MAKE_" + n + " GVR_EXIF_ISO_" + n + "</td>\n";
  }
  return text;
}

// A draft with every placeholder of an album page, resource links and cells 0 to cells - 1.
std::string AlbumDraft(int cells) {
  // The "gvr_image_folder/" prefix in the stylesheet link is expected to come out as
  // "<storage>/_gvr_<type>/", as the exact page in the first test shows.
  return "<html><head><title>OSTREL_GALVORA_TITLE</title>\n"
         "<link rel=\"stylesheet\" href=\"gvr_image_folder/gvr.css\">\n"
         "<script type=\"text/javascript\">\nOSTREL_GALVORA_JAVA_CODE</script>\n"
         "</head><body>\n<h1>OSTREL_GALVORA_FOLDER</h1>\n" +
         Cells(cells) +
         "<a href=\"OSTREL_GALVORA_NAVHOME\">home</a> <a href=\"OSTREL_GALVORA_NAVUP\">up</a>\n"
         "<a href=\"OSTREL_GALVORA_NAVFIRST\">first</a> <a href=\"OSTREL_GALVORA_NAVBACK\">back</a> "
         "OSTREL_GALVORA_NAV123 <a href=\"OSTREL_GALVORA_NAVNEXT\">next</a> "
         "<a href=\"OSTREL_GALVORA_NAVLAST\">last</a>\n"
         "<font color=\"OSTREL_GALVORA_LINKCOLOR\">x</font>\n</body></html>\n";
}

// A project whose draft folder and output folder are temporary, with items
// whose output files are named as a run names them and exist as small files.
class AlbumRun {
 public:
  // The defaults pair a 12-cell draft with 4 columns by 3 rows, so one page holds exactly the
  // cells the draft has. The draft is stored where the project looks for it by type, and the
  // stylesheet and folder icon are created where the pages link to them, so that BrokenLinksBelow
  // finds them.
  explicit AlbumRun(std::int32_t type = 1001, const std::string& draft = AlbumDraft(12)) {
    project.projectType = type;
    project.draftsFolder = dir / "drafts/";
    project.settings.projectName = "Fotos";
    project.settings.projectPath = dir / "out/";
    project.settings.shortName = "gvr";
    project.settings.storageFolder = "images";
    project.settings.columns = 4;
    project.settings.rows = 3;
    project.settings.widthA = 120;
    project.settings.widthB = 640;
    project.settings.linkColor = "#0000FF";
    std::filesystem::create_directories(dir / ("drafts/" + std::to_string(type)));
    WriteBytes(project.DraftPath("webalb.html"), draft);
    // The resource folder is built from the storage folder "images", the short name and the type;
    // for the defaults it is "out/images/_gvr_1001/".
    const std::string resources = out() + "images/_gvr_" + std::to_string(type) + "/";
    std::filesystem::create_directories(resources);
    WriteBytes(resources + "gvr.css", "body {}");
    WriteBytes(resources + "folder.gif", "GIF89a");
  }

  // projectPath ends in a slash, so callers can append file names directly, as in out() +
  // "gvr00000.htm".
  std::string out() const { return project.settings.projectPath; }

  // Children of this album name it in their parent path, for example "/A" or "/A/Sub". The run
  // fills in pageNumber. The returned reference stays valid while more items are added, because
  // the list holds unique_ptrs and the item itself never moves.
  CProjectItem& AddAlbum(const std::string& parent, const std::string& name) {
    auto item = std::make_unique<CProjectItem>();
    item->isAlbum = true;
    item->parentPath = parent;
    item->name = name;
    project.items.push_back(std::move(item));
    return *project.items.back();
  }

  // An image with one output file per prefix, as the run names them.
  CProjectItem& AddImage(const std::string& parent, const std::string& prefixes = "ab") {
    // Output files go under "images/" for the top album and under "images/<parent>/" otherwise.
    // For example, index 2 in "/A" with prefix 'a' gives "images/A/gvra00002.jpg". Pages show the
    // 'a' file as the picture and link to another prefix's file when there is one.
    auto item = std::make_unique<CProjectItem>();
    item->parentPath = parent;
    item->name = "p" + std::to_string(imageCount_) + ".jpg";
    item->outputIndex = imageCount_;
    const std::string folder = "images" + (parent == "/" ? std::string("/") : parent + "/");
    std::filesystem::create_directories(out() + folder);
    for (char prefix : prefixes) {
      const std::string file = folder + "gvr" + prefix + ZeroPadded(imageCount_, 5) + ".jpg";
      WriteBytes(out() + file, "jpg");
      item->outputFiles.push_back(file);
    }
    // The index counts every image in the project rather than each album separately. In the nested
    // test the first image of /A/Sub is therefore number 17, after 2 + 1 top, 12 in /A and 2 in
    // /B.
    ++imageCount_;
    project.items.push_back(std::move(item));
    return *project.items.back();
  }

  void AddImages(const std::string& parent, int count) {
    for (int i = 0; i < count; ++i) AddImage(parent);
  }

  // The output folder must exist before the pages are written. Run can be called again on the same
  // project, and the later call writes over the earlier pages.
  bool Run() {
    std::filesystem::create_directories(out());
    return project.WriteWebAlbumPages(out());
  }

  // A page that was not written reads as "<missing>", so comparisons fail visibly instead of the
  // test stopping.
  std::string Page(std::int32_t number) const {
    return ReadTextFile(out() + PageFileName("gvr", number)).value_or("<missing>");
  }

  // Page names for numbers 0 to count - 1. Compared with PageNames, this checks that exactly these
  // pages were written and no others.
  std::vector<std::string> ExpectedNames(int count) const {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) names.push_back(PageFileName("gvr", k));
    return names;
  }

  // Holds both the drafts folder and the out folder of the project.
  TempDir dir;
  CProject project;

 private:
  // Output index of the next image added.
  int imageCount_ = 0;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each search restarts one past the last match, so overlapping matches are counted: "aa" occurs
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
    ++count;
  }
  return count;
}

TEST(WebAlbum, FillsEveryPlaceholderOfTheDraftExactly) {
  // With 3 columns and 1 row, the top page has three cells: the image, the folder cell for "Tag 1"
  // and one blank.
  AlbumRun run(1001, AlbumDraft(3));
  run.project.settings.columns = 3;
  run.project.settings.rows = 1;
  CProjectItem& image = run.AddImage("/");
  image.caption = "Hafen <b>Nacht</b>";
  image.exifMake = "Canon";
  image.exifIsoSpeed = "200";
  run.AddAlbum("/", "Tag 1");
  ASSERT_TRUE(run.Run());

  // Two pages are written: page 0 for the top album and page 1 for "Tag 1".
  EXPECT_EQ(PageNames(run.out()), run.ExpectedNames(2));
  // The caption is HTML-escaped. On the top page, home, up, back and next go to "#", first and
  // last go to page 0, and the page-number row shows only "[1]".
  EXPECT_EQ(run.Page(0),
            "<html><head><title>Fotos</title>\n"
            "<link rel=\"stylesheet\" href=\"images/_gvr_1001/gvr.css\">\n"
            "<script type=\"text/javascript\">\n"
            "function Galvora_openimg(x)\n"
            "{GalvoraWindow = window.open(x,\"GalvoraWindowSLD\",\"location=no,toolbar=no,status=yes,"
            "resizable=yes\");\n"
            "GalvoraWindow.focus();}\n"
            "</script>\n"
            "</head><body>\n<h1>Fotos</h1>\n"
            "<td><p>Hafen &lt;b&gt;Nacht&lt;/b&gt;</p> <a href=\"images/gvrb00000.jpg\" target=\"_blank\" "
            "onclick=\"Galvora_openimg(this.href); return false\"><img src=\"images/gvra00000.jpg\" "
            "border=\"0\"></a> Canon ISO 200</td>\n"
            "<td><p>&nbsp;</p> <a href=\"gvr00001.htm\"><img src=\"images/_gvr_1001/folder.gif\" "
            "border=\"0\"><br>Tag 1</a> &nbsp; &nbsp;</td>\n"
            "<td>&nbsp; &nbsp;<br> &nbsp &nbsp</td>\n"
            "<a href=\"#\">home</a> <a href=\"#\">up</a>\n"
            "<a href=\"gvr00000.htm\">first</a> <a href=\"#\">back</a> [1]\n"
            "<a href=\"#\">next</a> <a href=\"gvr00000.htm\">last</a>\n"
            "<font color=\"#0000FF\">x</font>\n</body></html>\n");

  // An album page's heading joins the project name and the album name with " - ". Both home and up
  // lead to page 0, and with no items all three cells are blank.
  const std::string album = run.Page(1);
  EXPECT_TRUE(Contains(album, "<h1>Fotos - Tag 1</h1>"));
  EXPECT_TRUE(Contains(album, "<a href=\"gvr00000.htm\">home</a> <a href=\"gvr00000.htm\">up</a>"));
  EXPECT_EQ(CountOf(album, "<td>&nbsp; &nbsp;<br> &nbsp &nbsp</td>"), 3);

  // The file on disk is read raw here: every "\n" in it is preceded by "\r", while Page compares
  // against text with plain newlines.
  const std::string onDisk = ReadBytes(run.out() + "gvr00000.htm");
  EXPECT_EQ(CountOf(onDisk, "\r\n"), CountOf(onDisk, "\n"));
  EXPECT_TRUE(BrokenLinksBelow(run.out()).empty());
  EXPECT_TRUE(LeftPlaceholdersBelow(run.out()).empty());
  // A clean run leaves nothing in the report.
  EXPECT_TRUE(run.project.report.Empty());
}

TEST(WebAlbum, TwentyFiveImagesFourByThree) {
  AlbumRun run;
  run.AddImages("/", 25);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(PageNames(run.out()), run.ExpectedNames(3));

  // 25 images at 12 cells per page fill pages of 12, 12 and 1. The last page therefore has 11
  // blank cells.
  const int cellsPerPage[] = {12, 12, 1};
  for (int k = 0; k < 3; ++k) {
    const std::string page = run.Page(k);
    EXPECT_EQ(CountOf(page, "<img src=\"images/gvra"), cellsPerPage[k]) << k;
    EXPECT_EQ(CountOf(page, "<td>&nbsp; &nbsp;<br> &nbsp &nbsp</td>"), 12 - cellsPerPage[k]) << k;
    EXPECT_TRUE(Contains(page, "<a href=\"gvr00000.htm\">first</a>")) << k;
    EXPECT_TRUE(Contains(page, "<a href=\"gvr00002.htm\">last</a>")) << k;
  }
  // back and next are "#" at either end of the album; first and last are the same on every page.
  EXPECT_TRUE(Contains(run.Page(0), "<a href=\"#\">back</a>"));
  EXPECT_TRUE(Contains(run.Page(0), "<a href=\"gvr00001.htm\">next</a>"));
  EXPECT_TRUE(Contains(run.Page(1), "<a href=\"gvr00000.htm\">back</a>"));
  EXPECT_TRUE(Contains(run.Page(1), "<a href=\"gvr00002.htm\">next</a>"));
  EXPECT_TRUE(Contains(run.Page(2), "<a href=\"gvr00001.htm\">back</a>"));
  EXPECT_TRUE(Contains(run.Page(2), "<a href=\"#\">next</a>"));
  // The 25th image has index 24, so it lands alone on the third page.
  EXPECT_TRUE(Contains(run.Page(2), "gvra00024.jpg"));
  // The page-number row brackets the current page and links the others by their 1-based numbers.
  EXPECT_TRUE(Contains(run.Page(1), "<a href=\"gvr00000.htm\">1</a> \n| [2]\n| "
                                    "<a href=\"gvr00002.htm\">3</a> \n"));
  EXPECT_TRUE(BrokenLinksBelow(run.out()).empty());
  EXPECT_TRUE(LeftPlaceholdersBelow(run.out()).empty());
}

TEST(WebAlbum, NumbersNestedAlbumsInPreOrder) {
  AlbumRun run;
  // Item order: top images 0–1, album A, top image 2, album B, 12 images in /A (3–14), Sub in /A,
  // 2 in /B (15–16), 2 in /A/Sub (17–18).
  run.AddImages("/", 2);
  CProjectItem& a = run.AddAlbum("/", "A");
  run.AddImage("/");
  CProjectItem& b = run.AddAlbum("/", "B");
  run.AddImages("/A", 12);
  CProjectItem& sub = run.AddAlbum("/A", "Sub");
  run.AddImages("/B", 2);
  run.AddImages("/A/Sub", 2);
  ASSERT_TRUE(run.Run());

  // Top: page 0; /A: 13 cells, pages 1 and 2; /A/Sub: page 3; /B: page 4.
  EXPECT_EQ(PageNames(run.out()), run.ExpectedNames(5));
  // Pages are numbered depth first. Both of A's pages come before its subalbum Sub, and B follows
  // after Sub.
  EXPECT_EQ(a.pageNumber, 1);
  EXPECT_EQ(sub.pageNumber, 3);
  EXPECT_EQ(b.pageNumber, 4);

  const std::string top = run.Page(0);
  EXPECT_EQ(CountOf(top, "<img src=\"images/gvra"), 3);
  EXPECT_TRUE(Contains(top, "<a href=\"gvr00001.htm\"><img src=\"images/_gvr_1001/folder.gif\" "
                            "border=\"0\"><br>A</a>"));
  EXPECT_TRUE(Contains(top, "<a href=\"gvr00004.htm\"><img src=\"images/_gvr_1001/folder.gif\" "
                            "border=\"0\"><br>B</a>"));
  // The top album's cells keep the item list order: A, then image 2, then B.
  EXPECT_LT(top.find("<br>A</a>"), top.find("images/gvra00002.jpg"));
  EXPECT_LT(top.find("images/gvra00002.jpg"), top.find("<br>B</a>"));

  // Sub is the 13th cell of /A, so its folder cell is on /A's second page and links to page 3.
  EXPECT_TRUE(Contains(run.Page(2), "<a href=\"gvr00003.htm\"><img src=\"images/_gvr_1001/folder.gif\""));
  EXPECT_TRUE(Contains(run.Page(2), "<h1>Fotos - A</h1>"));
  // first points to the album's own first page, not to the top page.
  EXPECT_TRUE(Contains(run.Page(2), "<a href=\"gvr00001.htm\">first</a>"));
  EXPECT_TRUE(Contains(run.Page(3), "<h1>Fotos - A - Sub</h1>"));
  // From a subalbum, up leads to the parent album's first page, and home leads to page 0.
  EXPECT_TRUE(Contains(run.Page(3), "<a href=\"gvr00000.htm\">home</a> <a href=\"gvr00001.htm\">up</a>"));
  EXPECT_TRUE(Contains(run.Page(3), "images/A/Sub/gvra00017.jpg"));
  EXPECT_TRUE(Contains(run.Page(4), "<a href=\"gvr00000.htm\">home</a> <a href=\"gvr00000.htm\">up</a>"));
  EXPECT_TRUE(BrokenLinksBelow(run.out()).empty());
  EXPECT_TRUE(LeftPlaceholdersBelow(run.out()).empty());
}

TEST(WebAlbum, AlbumsInTheTopAlbumFollowListOrder) {
  AlbumRun run;
  run.AddImages("/", 3);
  CProjectItem& a = run.AddAlbum("/", "A");
  CProjectItem& b = run.AddAlbum("/", "B");
  run.AddImages("/A", 10);
  run.AddImages("/B", 2);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(PageNames(run.out()), run.ExpectedNames(3));
  EXPECT_EQ(a.pageNumber, 1);
  EXPECT_EQ(b.pageNumber, 2);
  // Top has 3 images plus 2 folder cells, which leaves 7 of the 12 cells blank.
  EXPECT_EQ(CountOf(run.Page(0), "<td>&nbsp; &nbsp;<br> &nbsp &nbsp</td>"), 7);
  EXPECT_TRUE(BrokenLinksBelow(run.out()).empty());
}

TEST(WebAlbum, EmptyAlbumGetsOneBlankPage) {
  AlbumRun run;
  run.AddAlbum("/", "Leer");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(PageNames(run.out()), run.ExpectedNames(2));
  // An album with no items still gets one page, with all 12 cells blank.
  EXPECT_EQ(CountOf(run.Page(1), "<td>&nbsp; &nbsp;<br> &nbsp &nbsp</td>"), 12);
  EXPECT_TRUE(LeftPlaceholdersBelow(run.out()).empty());
}

TEST(WebAlbum, RowsZeroPutsAnAlbumOnOnePageAndBlanksNothing) {
  // With rows at zero, an album takes a single page with as many cells as the draft has, here 4.
  // Images 4 and 5 appear nowhere.
  AlbumRun run(1001, AlbumDraft(4));
  run.project.settings.rows = 0;
  run.AddImages("/", 6);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(PageNames(run.out()), run.ExpectedNames(1));
  EXPECT_EQ(CountOf(run.Page(0), "<img src=\"images/gvra"), 4);

  // With fewer images than cells, the unused cells keep their placeholders instead of being
  // blanked.
  AlbumRun few(1001, AlbumDraft(4));
  few.project.settings.rows = 0;
  few.AddImages("/", 2);
  ASSERT_TRUE(few.Run());
  EXPECT_EQ(LeftPlaceholders(few.Page(0)),
            (std::vector<std::string>{"GVR_002_COMMENT", "GVR_002", "GVR_EXIF_MAKE_2", "GVR_EXIF_ISO_2",
                                      "GVR_003_COMMENT", "GVR_003", "GVR_EXIF_MAKE_3",
                                      "GVR_EXIF_ISO_3"}));
}

TEST(WebAlbum, LinkTargetFollowsTheProducedSizes) {
  AlbumRun run;
  // widthB is zero, and the images get only the output files named by the prefixes given.
  run.project.settings.widthB = 0;
  run.AddImage("/", "a");
  run.AddImage("/", "ac");
  ASSERT_TRUE(run.Run());
  const std::string page = run.Page(0);
  // An image with a single output file is shown without a link; with a second file, that file
  // becomes the link target.
  EXPECT_TRUE(Contains(page, "<td><p>&nbsp;</p> <img src=\"images/gvra00000.jpg\" border=\"0\"> "));
  EXPECT_TRUE(Contains(page, "<a href=\"images/gvrc00001.jpg\" target=\"_blank\" "
                             "onclick=\"Galvora_openimg(this.href); return false\">"
                             "<img src=\"images/gvra00001.jpg\" border=\"0\"></a>"));
  // With widthB zero, no opener script is written into the page.
  EXPECT_FALSE(Contains(page, "function"));
  EXPECT_TRUE(BrokenLinksBelow(run.out()).empty());
}

TEST(WebAlbum, ImageWithoutOutputFilesGetsASoundCell) {
  AlbumRun run;
  CProjectItem& image = run.AddImage("/");
  // The image loses its output files but keeps its caption, so its cell shows the caption over
  // blanks. The next image is still shown.
  image.outputFiles.clear();
  image.caption = "ohne Bild";
  run.AddImage("/");
  ASSERT_TRUE(run.Run());
  const std::string page = run.Page(0);
  EXPECT_TRUE(Contains(page, "<td><p>ohne Bild</p> &nbsp;<br> &nbsp; &nbsp;</td>"));
  EXPECT_TRUE(Contains(page, "images/gvra00001.jpg"));
  EXPECT_TRUE(BrokenLinksBelow(run.out()).empty());
  EXPECT_TRUE(LeftPlaceholdersBelow(run.out()).empty());
}

TEST(WebAlbum, WithoutJavaScriptTheScriptAndOnclickGo) {
  AlbumRun run;
  run.project.settings.noJavaScript = 1;
  run.AddImage("/");
  ASSERT_TRUE(run.Run());
  const std::string page = run.Page(0);
  EXPECT_FALSE(Contains(page, "<script"));
  EXPECT_FALSE(Contains(page, "onclick"));
  // Without JavaScript, the link keeps target="_blank", followed by a lone space where the onclick
  // was.
  EXPECT_TRUE(Contains(page, "<a href=\"images/gvrb00000.jpg\" target=\"_blank\" >"));
}

TEST(WebAlbum, TwelveExifCellsFillTheirOwnPlaceholders) {
  AlbumRun run;
  // GVR_EXIF_MAKE_1 is a prefix of GVR_EXIF_MAKE_10 and GVR_EXIF_MAKE_11, so this checks that each
  // cell gets only its own value. An empty ISO value comes out as "&nbsp;".
  for (int i = 0; i < 12; ++i) run.AddImage("/").exifMake = "make" + std::to_string(i);
  ASSERT_TRUE(run.Run());
  const std::string page = run.Page(0);
  for (int i = 0; i < 12; ++i) {
    const std::string cell = "gvra" + ZeroPadded(i, 5) + ".jpg\" border=\"0\"></a> make" +
                             std::to_string(i) + " &nbsp;</td>";
    EXPECT_TRUE(Contains(page, cell)) << cell;
  }
  EXPECT_TRUE(LeftPlaceholders(page).empty());
}

TEST(WebAlbum, CellsBeyondNineHundredNinetyNine) {
  // GVR_100 is a prefix of both GVR_1000 and GVR_100_COMMENT, so the keys must be matched whole.
  // 1001 images with rows at zero put image 1000 on the one page.
  AlbumRun run(1001, "[GVR_100][GVR_1000][GVR_1000_COMMENT][GVR_100_COMMENT]\n");
  run.project.settings.rows = 0;
  for (int i = 0; i < 1001; ++i) run.AddImage("/", "a");
  ASSERT_TRUE(run.Run());
  // The images have only the 'a' file, so they appear unlinked. Their empty captions become
  // "<p>&nbsp;</p>".
  EXPECT_EQ(run.Page(0),
            "[<img src=\"images/gvra00100.jpg\" border=\"0\">][<img src=\"images/gvra01000.jpg\" "
            "border=\"0\">][<p>&nbsp;</p>][<p>&nbsp;</p>]\n");
}

TEST(WebAlbum, TopAlbumDropsTheTemplatesHomeAndUpButtons) {
  const std::string home = "<a href=\"OSTREL_GALVORA_NAVHOME\"><img src=\"gvr_image_folder/home.gif\"></a>";
  const std::string up = "<a href=\"OSTREL_GALVORA_NAVUP\"><img src=\"gvr_image_folder/up.gif\"></a>";
  // The draft holds the home and up buttons as exactly the fragments set as noHomeText and
  // noUpText.
  AlbumRun run(1001, "<p>" + home + up + "</p>\n");
  run.project.noHomeText = home;
  run.project.noUpText = up;
  run.AddAlbum("/", "A");
  // Each pass reruns the same project with a different storage folder and overwrites the same two
  // pages.
  for (const std::string storage : {"images", "bilder"}) {
    run.project.settings.storageFolder = storage;
    ASSERT_TRUE(run.Run());
    // On the top page, each fragment is replaced whole by "&nbsp;". On the album page, both
    // buttons lead to page 0 and their icons move under "<storage>/_gvr_1001/".
    EXPECT_EQ(run.Page(0), "<p>&nbsp;&nbsp;</p>\n") << storage;
    EXPECT_EQ(run.Page(1), "<p><a href=\"gvr00000.htm\"><img src=\"" + storage +
                               "/_gvr_1001/home.gif\"></a><a href=\"gvr00000.htm\"><img src=\"" +
                               storage + "/_gvr_1001/up.gif\"></a></p>\n")
        << storage;
  }
  // The run leaves the project's fragment text as it was.
  EXPECT_EQ(run.project.noHomeText, home);
}

TEST(WebAlbum, TopAlbumButtonGoesNowhereWhenTheFragmentIsMissing) {
  AlbumRun run(1001, "<a href=\"OSTREL_GALVORA_NAVHOME\">h</a>\n");
  // The fragment does not occur in the draft, so the top page keeps the button and its link
  // becomes "#".
  run.project.noHomeText = "<a href=\"somewhere else\">";
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.Page(0), "<a href=\"#\">h</a>\n");
}

TEST(WebAlbumWithSlideshow, LinksEveryImageToItsSlidePage) {
  // For type 7001, images link to slide pages instead of to their image files. Slide pages are
  // numbered from 1: image 0 leads to gvr-sld-00001.htm and image 1 to gvr-sld-00002.htm.
  AlbumRun run(7001, AlbumDraft(3));
  run.project.settings.columns = 3;
  run.project.settings.rows = 1;
  run.project.noHomeText = "<a href=\"OSTREL_GALVORA_NAVHOME\">home</a>";
  run.AddAlbum("/", "A");
  run.AddImage("/");
  run.AddImage("/A", "a");
  ASSERT_TRUE(run.Run());
  const std::string top = run.Page(0);
  EXPECT_TRUE(Contains(top, "function Galvora_opensld(x)\n{GalvoraWindow = window.open(x,"));
  EXPECT_TRUE(Contains(top, "<td><p>&nbsp;</p> <a href=\"gvr-sld-00001.htm\" target=\"_blank\" "
                            "onclick=\"Galvora_opensld(this.href); return false\"><img "
                            "src=\"images/gvra00000.jpg\" border=\"0\"></a> &nbsp; &nbsp;</td>"));
  // This type writes a different blank cell than type 1001.
  EXPECT_TRUE(Contains(top, "<td>&nbsp;<br> &nbsp;<br> &nbsp &nbsp</td>"));
  // Here the top page keeps the home fragment, with "#", even though it matches noHomeText.
  EXPECT_TRUE(Contains(top, "<a href=\"#\">home</a> <a href=\"#\">up</a>"));
  EXPECT_TRUE(Contains(run.Page(1), "<a href=\"gvr-sld-00002.htm\""));
  // Resource links follow the project type.
  EXPECT_TRUE(Contains(run.Page(1), "href=\"images/_gvr_7001/gvr.css\""));
  EXPECT_TRUE(LeftPlaceholdersBelow(run.out()).empty());
}

TEST(WebAlbum, NothingWithoutDraftOrColumns) {
  AlbumRun run;
  run.AddImage("/");
  // Without the draft, Run fails, writes no page and records one report entry naming the draft.
  std::filesystem::remove(run.project.DraftPath("webalb.html"));
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(PageNames(run.out()).empty());
  ASSERT_EQ(run.project.report.Entries().size(), 1u);
  EXPECT_EQ(run.project.report.Entries()[0].source, run.project.DraftPath("webalb.html"));

  AlbumRun noColumns;
  noColumns.project.settings.columns = 0;
  noColumns.AddImage("/");
  // With zero columns, walking the top album gives -1. Run then still succeeds but writes nothing.
  EXPECT_EQ(noColumns.project.WalkAlbum(noColumns.out(), "/", 0, -1), -1);
  EXPECT_TRUE(noColumns.Run());
  EXPECT_TRUE(PageNames(noColumns.out()).empty());
}

TEST(WebAlbum, UnwritablePageIsReportedAndTheOthersAreWritten) {
  AlbumRun run;
  run.AddAlbum("/", "A");
  // A folder sitting where page 0 would go makes that page unwritable. The run still succeeds,
  // writes page 1 and reports only the failed target.
  std::filesystem::create_directories(run.out() + "gvr00000.htm");
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(PageNames(run.out()), std::vector<std::string>{"gvr00001.htm"});
  ASSERT_EQ(run.project.report.Entries().size(), 1u);
  EXPECT_EQ(run.project.report.Entries()[0].target, run.out() + "gvr00000.htm");
}

}  // namespace

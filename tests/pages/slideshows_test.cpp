// The three slideshows with one page per item: HTML slideshow (4xxx), slide
// pages of the web album with slideshow (7xxx) and the slideshow with preview
// pictures (6xxx). Drafts hold each placeholder once, so a page shows at a
// glance what replaced it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "slideshow_fixture.h"

namespace slideshow_test {
namespace {

using testing_support::PageNames;

// Each placeholder sits inside an element with its own id, so Field, NavOf and ImageField can cut
// out exactly what replaced it. The seven EXIF placeholders share one paragraph and are separated
// by spaces, so an image without EXIF data reads as seven &nbsp; separated by spaces.
const char* const kSlideDraft =
    "<html>\n"
    "<head>\n"
    "<title>OSTREL_GALVORA_TITLE</title>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"gvr_image_folder/gvr.css\">\n"
    "<script type=\"text/javascript\">\n"
    "OSTREL_GALVORA_JAVA_CODE</script>\n"
    "</head>\n"
    "<body>\n"
    "<p id=\"counter\">OSTREL_GALVORA_CURRENTIMAGE</p>\n"
    "<p id=\"comment\">OSTREL_GALVORA_COMMENT</p>\n"
    "<p id=\"image\">OSTREL_GALVORA_IMAGE</p>\n"
    "<p id=\"exif\">GVR_EXIF_MAKE_0 GVR_EXIF_MODEL_0 GVR_EXIF_DATE_0 GVR_EXIF_ISO_0 "
    "GVR_EXIF_FNUMBER_0 GVR_EXIF_EXPOSURE_0 GVR_EXIF_FOCAL_0</p>\n"
    "<p id=\"numbers\">OSTREL_GALVORA_NAV123</p>\n"
    "<p><a id=\"first\" href=\"OSTREL_GALVORA_NAVFIRST\"><img src=\"gvr_image_folder/first.gif\"></a>\n"
    "<a id=\"back\" href=\"OSTREL_GALVORA_NAVBACK\"><img src=\"gvr_image_folder/back.gif\"></a>\n"
    "<a id=\"next\" href=\"OSTREL_GALVORA_NAVNEXT\"><img src=\"gvr_image_folder/next.gif\"></a>\n"
    "<a id=\"last\" href=\"OSTREL_GALVORA_NAVLAST\"><img src=\"gvr_image_folder/last.gif\"></a></p>\n"
    "<p style=\"color:OSTREL_GALVORA_FONTCOLOR\">&copy;</p>\n"
    "</body>\n"
    "</html>\n";

// The preview strip from the ninth picture before to the ninth after.
std::string PreviewDraft() {
  // The strip reads in picture order: r9 down to r1 (the pictures before the current one), then
  // the centre cell c, then f1 up to f9.
  std::string strip;
  for (int k = 9; k >= 1; --k) strip += "<td id=\"r" + std::to_string(k) + "\">GVR_PREV_R" + std::to_string(k) + "</td>\n";
  strip += "<td id=\"c\">GVR_PREV_C</td>\n";
  for (int k = 1; k <= 9; ++k) strip += "<td id=\"f" + std::to_string(k) + "\">GVR_PREV_F" + std::to_string(k) + "</td>\n";
  std::string draft = kSlideDraft;
  // The draft has a single </body>, so the table lands just before the end of the body.
  ReplaceAll(draft, "</body>", "<table><tr>\n" + strip + "</tr></table>\n</body>");
  return draft;
}

// The hrefs of the four navigation links; the defaulted == lets a whole set be checked in one
// EXPECT_EQ.
struct Nav {
  std::string first, back, next, last;
  bool operator==(const Nav&) const = default;
};

// Each href is the text after the link's id and href opener, up to the next quote; a link that is
// missing reads "(missing)", which fails the comparison instead of throwing.
Nav NavOf(const std::string& page) {
  return {Between(page, "id=\"first\" href=\"", "\""), Between(page, "id=\"back\" href=\"", "\""),
          Between(page, "id=\"next\" href=\"", "\""), Between(page, "id=\"last\" href=\"", "\"")};
}

// The text from <p id="..."> to the first </p>; this works because no draft paragraph holds a
// nested paragraph.
std::string Field(const std::string& page, const std::string& id) {
  return Between(page, "<p id=\"" + id + "\">", "</p>");
}

// Reads one cell of the preview strip built by PreviewDraft, by its id.
std::string Cell(const std::string& page, const std::string& id) {
  return Between(page, "<td id=\"" + id + "\">", "</td>");
}

std::string ImageField(const std::string& page) {
  return Between(page, "<p id=\"image\">", "</p>");
}

class Slideshows : public SlideshowProject {};

// The first page is compared as a whole. The title comes from projectName, the style sheet and
// button links are rewritten to images/_gvr_4001/, the script opens size B in a pop-up, the EXIF
// line gains an "ISO " prefix, the numbers list brackets the current page, and back is "#" on the
// first page.
TEST_F(Slideshows, TheFirstHtmlSlideshowPageReadsAsExpected) {
  UseDraft(4001, "htmlsld.html", kSlideDraft);
  UseSizes("AB");
  CProjectItem& first = AddImage("Am Strand");
  first.exifMake = "Canon";
  first.exifModel = "EOS";
  first.exifDateTime = "2009:07:01 10:00:00";
  first.exifIsoSpeed = "200";
  first.exifFNumber = "F5.6";
  first.exifExposureTime = "1/125 sec";
  first.exifFocalLength = "50.0 mm";
  AddImage("");
  AddImage("<b>Abend</b>");

  ASSERT_TRUE(project.WriteHtmlSlideshow(out));

  // The picture field shows size A and links to size B, and the onclick keeps the browser from
  // following the link itself.
  EXPECT_EQ(Page("gvr00000.htm"),
            "<html>\n"
            "<head>\n"
            "<title>Urlaub 2009</title>\n"
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"images/_gvr_4001/gvr.css\">\n"
            "<script type=\"text/javascript\">\n"
            "function Galvora_openimg(x)\n"
            "{GalvoraWindow = window.open(x,\"GalvoraWindowSLD\","
            "\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
            "GalvoraWindow.focus();}\n"
            "</script>\n"
            "</head>\n"
            "<body>\n"
            "<p id=\"counter\">1/3</p>\n"
            "<p id=\"comment\">Am Strand</p>\n"
            "<p id=\"image\"><a href=\"images/gvrb00000.jpg\" target=\"_blank\" "
            "onclick=\"Galvora_openimg(this.href); return false\">"
            "<img src=\"images/gvra00000.jpg\" border=\"0\"></a></p>\n"
            "<p id=\"exif\">Canon EOS 2009:07:01 10:00:00 ISO 200 F5.6 1/125 sec 50.0 mm</p>\n"
            "<p id=\"numbers\">[1]\n"
            "| <a href=\"gvr00001.htm\">2</a> \n"
            "| <a href=\"gvr00002.htm\">3</a> \n"
            "</p>\n"
            "<p><a id=\"first\" href=\"gvr00000.htm\"><img src=\"images/_gvr_4001/first.gif\"></a>\n"
            "<a id=\"back\" href=\"#\"><img src=\"images/_gvr_4001/back.gif\"></a>\n"
            "<a id=\"next\" href=\"gvr00001.htm\"><img src=\"images/_gvr_4001/next.gif\"></a>\n"
            "<a id=\"last\" href=\"gvr00002.htm\"><img src=\"images/_gvr_4001/last.gif\"></a></p>\n"
            "<p style=\"color:#AABBCC\">&copy;</p>\n"
            "</body>\n"
            "</html>\n");
  // An empty caption is written as &nbsp;, and each missing EXIF value is too, so no paragraph is
  // left empty.
  EXPECT_EQ(Field(Page("gvr00001.htm"), "comment"), "&nbsp;");
  EXPECT_EQ(Field(Page("gvr00001.htm"), "exif"), "&nbsp; &nbsp; &nbsp; &nbsp; &nbsp; &nbsp; &nbsp;");
  // The caption's markup is escaped, so it shows as text and not as bold.
  EXPECT_EQ(Field(Page("gvr00002.htm"), "comment"), "&lt;b&gt;Abend&lt;/b&gt;")
      << "captions in HTML stay as written";
}

// Twelve images in one run: resources are copied before the pages are written so the links
// resolve, and the output is summarized afterwards.
TEST_F(Slideshows, AWholeHtmlSlideshowRun) {
  UseDraft(4001, "htmlsld.html", kSlideDraft);
  UseSizes("AB");
  for (int i = 0; i < 12; ++i) AddImage("Bild " + std::to_string(i));
  WritePictures();
  project.albumsAllowed = false;
  project.CopyTemplateResources(out);

  ASSERT_TRUE(project.WriteHtmlSlideshow(out));
  project.SummarizeOutput(out);

  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) expected.push_back(PageFileName("gvr", i));
  EXPECT_EQ(PageNames(out), expected);
  // The first and last links always name gvr00000 and gvr00011; back is "#" on the first page and
  // next is "#" on the last, while a middle page such as 5 links to 4 and 6.
  EXPECT_EQ(NavOf(Page("gvr00000.htm")), (Nav{"gvr00000.htm", "#", "gvr00001.htm", "gvr00011.htm"}));
  EXPECT_EQ(NavOf(Page("gvr00005.htm")),
            (Nav{"gvr00000.htm", "gvr00004.htm", "gvr00006.htm", "gvr00011.htm"}));
  EXPECT_EQ(NavOf(Page("gvr00011.htm")), (Nav{"gvr00000.htm", "gvr00010.htm", "#", "gvr00011.htm"}));
  EXPECT_EQ(Field(Page("gvr00011.htm"), "counter"), "12/12");
  ExpectSoundOutput();
  // Nothing failed along the way, so the report stays empty.
  EXPECT_TRUE(project.report.Empty());
  // The run ends by pointing the preview at the first page.
  EXPECT_EQ(window.Actions().back(), "PointPreview(" + out + "gvr00000.htm)");
  EXPECT_TRUE(std::filesystem::exists(out + "gvr00000.htm"));
}

// With size A only there is no larger picture to open, so the page has a bare img and an empty
// script element. A single page links first and last to itself and sets back and next to "#".
TEST_F(Slideshows, WithoutSizeBThePicturesCarryNoLinkAndNoScript) {
  UseDraft(4001, "htmlsld.html", kSlideDraft);
  UseSizes("A");
  AddImage("Eins");
  ASSERT_TRUE(project.WriteHtmlSlideshow(out));
  const std::string page = Page("gvr00000.htm");
  EXPECT_EQ(ImageField(page), "<img src=\"images/gvra00000.jpg\" border=\"0\">");
  EXPECT_EQ(Between(page, "<script type=\"text/javascript\">\n", "</script>"), "");
  EXPECT_EQ(NavOf(page), (Nav{"gvr00000.htm", "#", "#", "gvr00000.htm"}));
}

// noJavaScript keeps the link to size B with target _blank but drops the onclick and the whole
// script element.
TEST_F(Slideshows, WithoutJavaScriptTheLinksStayAndTheScriptGoes) {
  UseDraft(4001, "htmlsld.html", kSlideDraft);
  UseSizes("AB");
  project.settings.noJavaScript = 1;
  AddImage("Eins");
  AddImage("Zwei");
  ASSERT_TRUE(project.WriteHtmlSlideshow(out));
  for (const std::string name : {"gvr00000.htm", "gvr00001.htm"}) {
    const std::string page = Page(name);
    EXPECT_EQ(page.find("<script"), std::string::npos) << name;
    EXPECT_EQ(page.find("onclick"), std::string::npos) << name;
  }
  // The space before ">" marks where the onclick would have been.
  EXPECT_EQ(ImageField(Page("gvr00001.htm")),
            "<a href=\"images/gvrb00001.jpg\" target=\"_blank\" >"
            "<img src=\"images/gvra00001.jpg\" border=\"0\"></a>");
}

// A type that should hold no albums still gets sound pages for one, and for an
// image whose pictures were not recorded: no picture instead of a missing entry.
TEST_F(Slideshows, ItemsWithoutTheirPicturesGetPagesWithoutPicture) {
  // Page numbers follow item positions, so an album still takes a page of its own: four items give
  // four pages.
  UseDraft(4001, "htmlsld.html", kSlideDraft);
  UseSizes("AB");
  AddImage("Eins");
  AddAlbum("Urlaub", "Ein Album");
  // resize(1) keeps only the size A entry, so this image has nothing to link to.
  AddImage("Drei").outputFiles.resize(1);
  AddImage("Vier").outputFiles.clear();
  WritePictures();
  project.CopyTemplateResources(out);
  ASSERT_TRUE(project.WriteHtmlSlideshow(out));
  EXPECT_EQ(PageNames(out).size(), 4u);
  EXPECT_EQ(ImageField(Page("gvr00001.htm")), "");
  EXPECT_EQ(Field(Page("gvr00001.htm"), "comment"), "Ein Album");
  // This is page 2 but picture 1, because AddAlbum does not advance the image counter.
  EXPECT_EQ(ImageField(Page("gvr00002.htm")), "<img src=\"images/gvra00001.jpg\" border=\"0\">");
  // An image with no recorded outputs gets an empty picture field.
  EXPECT_EQ(ImageField(Page("gvr00003.htm")), "");
  ExpectSoundOutput();
}

// No UseDraft call, so there is no draft file: each of the four writers returns false, writes no
// page and adds its own report entry.
TEST_F(Slideshows, AMissingDraftWritesNothing) {
  project.projectType = 4001;
  AddImage("Eins");
  EXPECT_FALSE(project.WriteHtmlSlideshow(out));
  EXPECT_FALSE(project.WriteAlbumSlidePages(out));
  EXPECT_FALSE(project.WritePreviewSlideshow(out));
  EXPECT_FALSE(project.WriteScriptSlideshow(out));
  EXPECT_EQ(PageNames(out), std::vector<std::string>{});
  EXPECT_EQ(project.report.Entries().size(), 4u);
}

// A directory takes the first page's path, so writing it fails; the writer still returns true,
// writes the second page and reports only the blocked target.
TEST_F(Slideshows, AnUnwritablePageIsReportedAndTheOthersAreWritten) {
  UseDraft(4001, "htmlsld.html", kSlideDraft);
  UseSizes("A");
  AddImage("Eins");
  AddImage("Zwei");
  std::filesystem::create_directories(out + "gvr00000.htm/blocked");
  ASSERT_TRUE(project.WriteHtmlSlideshow(out));
  EXPECT_TRUE(std::filesystem::is_regular_file(out + "gvr00001.htm"));
  const auto entries = project.report.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].target, out + "gvr00000.htm");
}

// Type 7xxx names its slide pages gvr-sld-NNNNN.htm, shows size B and opens size C in the pop-up.
// The album's page has no picture, but it does have its caption and its place in the counter, 2/3.
TEST_F(Slideshows, AlbumSlidePagesShowSizeBAndOpenSizeC) {
  UseDraft(7001, "htmlsld.html", kSlideDraft);
  UseSizes("ABC");
  AddImage("Eins");
  AddAlbum("Urlaub", "Ein Album");
  AddImage("");
  WritePictures();
  project.CopyTemplateResources(out);
  WriteBytes(project.draftsFolder + "folder.gif", "GIF89a");

  ASSERT_TRUE(project.WriteAlbumSlidePages(out));

  EXPECT_EQ(PageNames(out), (std::vector<std::string>{"gvr-sld-00000.htm", "gvr-sld-00001.htm",
                                                      "gvr-sld-00002.htm"}));
  const std::string first = Page("gvr-sld-00000.htm");
  EXPECT_EQ(ImageField(first),
            "<a href=\"images/gvrc00000.jpg\" target=\"_blank\" "
            "onclick=\"Galvora_openimg(this.href); return false\">"
            "<img src=\"images/gvrb00000.jpg\" border=\"0\"></a>");
  EXPECT_NE(first.find("GalvoraWindowSLD"), std::string::npos);
  EXPECT_EQ(Field(first, "numbers"),
            "[1]\n| <a href=\"gvr-sld-00001.htm\">2</a> \n| <a href=\"gvr-sld-00002.htm\">3</a> \n");
  EXPECT_EQ(NavOf(first), (Nav{"gvr-sld-00000.htm", "#", "gvr-sld-00001.htm", "gvr-sld-00002.htm"}));
  const std::string album = Page("gvr-sld-00001.htm");
  EXPECT_EQ(ImageField(album), "");
  EXPECT_EQ(Field(album, "comment"), "Ein Album");
  EXPECT_EQ(Field(album, "counter"), "2/3");
  EXPECT_EQ(NavOf(Page("gvr-sld-00002.htm")),
            (Nav{"gvr-sld-00000.htm", "gvr-sld-00001.htm", "#", "gvr-sld-00002.htm"}));
  ExpectSoundOutput();
}

// Without size C nothing is larger than the shown size B, so the page has no link and no pop-up
// function.
TEST_F(Slideshows, AlbumSlidePagesWithoutSizeCHaveNoLinkOrScript) {
  UseDraft(7001, "htmlsld.html", kSlideDraft);
  UseSizes("AB");
  AddImage("Eins");
  ASSERT_TRUE(project.WriteAlbumSlidePages(out));
  const std::string page = Page("gvr-sld-00000.htm");
  EXPECT_EQ(ImageField(page), "<img src=\"images/gvrb00000.jpg\" border=\"0\">");
  EXPECT_EQ(page.find("Galvora_openimg"), std::string::npos);
}

// Twenty images, so page 4 has 4 pictures before it and at least 9 after it; page 19 has 19 before
// it and none after.
TEST_F(Slideshows, ThePreviewStripIsCentredOnTheCurrentPicture) {
  UseDraft(6001, "sldprv.html", PreviewDraft());
  UseSizes("ABC");
  for (int i = 0; i < 20; ++i) AddImage("Bild " + std::to_string(i));
  WritePictures();
  project.albumsAllowed = false;
  project.CopyTemplateResources(out);

  ASSERT_TRUE(project.WritePreviewSlideshow(out));

  // A strip cell for picture j: its size A picture linking to its page.
  const auto cell = [](int j) {
    return "<a href=\"" + PageFileName("gvr", j) + "\"><img src=\"images/gvra" + ZeroPadded(j, 5) +
           ".jpg\" border=\"0\"></a>";
  };
  const std::string fifth = Page("gvr00004.htm");
  for (int k = 1; k <= 9; ++k) {
    // r_k shows picture 4-k, so r4 shows picture 0, and r5 to r9 would point before the first
    // picture and hold &nbsp;. f_k shows 4+k, which is 5 to 13.
    EXPECT_EQ(Cell(fifth, "r" + std::to_string(k)), k <= 4 ? cell(4 - k) : "&nbsp;") << k;
    EXPECT_EQ(Cell(fifth, "f" + std::to_string(k)), cell(4 + k)) << k;
  }
  // The centre cell shows the current picture without a link.
  EXPECT_EQ(Cell(fifth, "c"), "<img src=\"images/gvra00004.jpg\" border=\"0\">");
  EXPECT_EQ(ImageField(fifth),
            "<a href=\"images/gvrc00004.jpg\" target=\"_blank\" "
            "onclick=\"Galvora_openimg(this.href); return false\">"
            "<img src=\"images/gvrb00004.jpg\" border=\"0\"></a>");
  const std::string last = Page("gvr00019.htm");
  EXPECT_EQ(Cell(last, "f1"), "&nbsp;");
  // The last page is 19, so r9 reaches back to picture 10.
  EXPECT_EQ(Cell(last, "r9"), cell(10));
  EXPECT_EQ(NavOf(last), (Nav{"gvr00000.htm", "gvr00018.htm", "#", "gvr00019.htm"}));
  EXPECT_EQ(PageNames(out).size(), 20u);
  ExpectSoundOutput();
}

// The F cells start at position 1, so the first page never shows itself after itself.
TEST_F(Slideshows, ThePreviewStripOfTheFirstPage) {
  UseDraft(6001, "sldprv.html", PreviewDraft());
  UseSizes("AB");
  AddImage("Eins");
  AddImage("Zwei");
  ASSERT_TRUE(project.WritePreviewSlideshow(out));
  const std::string page = Page("gvr00000.htm");
  EXPECT_EQ(Cell(page, "r1"), "&nbsp;");
  EXPECT_EQ(Cell(page, "f1"),
            "<a href=\"gvr00001.htm\"><img src=\"images/gvra00001.jpg\" border=\"0\"></a>");
  // f2 would be picture 2, and only two images exist.
  EXPECT_EQ(Cell(page, "f2"), "&nbsp;");
  EXPECT_EQ(page.find("Galvora_openimg"), std::string::npos) << "no size C, no pop-up";
}

// R1 and F1 become &nbsp; for a lone image, while R12 and F10 stay as written. This proves a
// one-digit placeholder is not replaced inside the longer one, and that only positions 1 to 9 are
// filled.
TEST_F(Slideshows, TwoDigitPreviewPlaceholdersAreNotEatenByOneDigitOnes) {
  UseDraft(6001, "sldprv.html", "<p id=\"x\">GVR_PREV_R1|GVR_PREV_R12|GVR_PREV_F1|GVR_PREV_F10</p>\n");
  UseSizes("AB");
  AddImage("Eins");
  ASSERT_TRUE(project.WritePreviewSlideshow(out));
  EXPECT_EQ(Field(Page("gvr00000.htm"), "x"), "&nbsp;|GVR_PREV_R12|&nbsp;|GVR_PREV_F10");
}

// Without size B the preview slideshow shows the one picture each image has.
TEST_F(Slideshows, ThePreviewSlideshowWithoutSizeBShowsTheFirstPictureAndSkipsAlbums) {
  // With size A only, the image field shows that picture. The album gets a page with no picture
  // and an &nbsp; centre cell.
  UseDraft(6001, "sldprv.html", PreviewDraft());
  UseSizes("A");
  AddImage("Eins");
  AddAlbum("Urlaub", "");
  AddImage("Drei");
  WritePictures();
  project.CopyTemplateResources(out);
  ASSERT_TRUE(project.WritePreviewSlideshow(out));
  EXPECT_EQ(ImageField(Page("gvr00000.htm")), "<img src=\"images/gvra00000.jpg\" border=\"0\">");
  const std::string album = Page("gvr00001.htm");
  EXPECT_EQ(ImageField(album), "");
  EXPECT_EQ(Cell(album, "c"), "&nbsp;");
  // The item before the third one is the album, which has no preview picture, so r1 stays &nbsp;.
  EXPECT_EQ(Cell(Page("gvr00002.htm"), "r1"), "&nbsp;");
  ExpectSoundOutput();
}

// Every slideshow template that ships with the program, run as a whole: the
// resources, the pages (for 7xxx the album pages first, which the slide pages
// link back to), and the summary.
class ShippedTemplates : public SlideshowProject,
                         public ::testing::WithParamInterface<std::int32_t> {};

// The drafts come from the source tree. Albums are allowed only for 7xxx, the grid comes from the
// type's config (3 by 2 when absent), and fade is switched on.
TEST_P(ShippedTemplates, WriteSoundPages) {
  const std::int32_t type = GetParam();
  project.draftsFolder = std::string(GALVORA_SOURCE_DIR) + "/resources/DRAFTS/";
  project.projectType = type;
  project.albumsAllowed = type >= 7000;
  // The grid the template's album draft has cells for.
  const std::string config =
      std::string(GALVORA_SOURCE_DIR) + "/resources/CONFIG/" + std::to_string(type) + ".config";
  project.settings.columns = platform::ReadProfileInt(config, "PROJECT", "IMAGEX", 3);
  project.settings.rows = platform::ReadProfileInt(config, "PROJECT", "IMAGEY", 2);
  project.settings.fadeEffect = 1;
  UseSizes("ABC");
  // The first caption holds markup, and i % 3 leaves captions 3, 6 and 9 empty, so escaping and
  // empty captions both reach the real drafts.
  AddImage("Am <b>Strand</b>");
  for (int i = 1; i < 11; ++i) AddImage(i % 3 ? "Bild " + std::to_string(i) : "");
  if (project.albumsAllowed) {
    AddAlbum("Urlaub", "Ein Album");
    AddImage("Im Album", "/Urlaub");
  }
  WritePictures();
  std::filesystem::create_directories(out + "images/Urlaub");

  project.CopyTemplateResources(out);
  bool written = false;
  // The type's thousands choose the writer. For 7xxx the album pages are written first, because
  // the slide pages link back to them.
  if (type >= 7000) {
    project.WriteWebAlbumPages(out);
    written = project.WriteAlbumSlidePages(out);
  } else if (type >= 6000) {
    written = project.WritePreviewSlideshow(out);
  } else if (type >= 5000) {
    written = project.WriteScriptSlideshow(out);
  } else {
    written = project.WriteHtmlSlideshow(out);
  }
  project.SummarizeOutput(out);

  ASSERT_TRUE(written);
  const std::vector<std::string> pages = PageNames(out);
  const std::size_t n = project.items.size();
  // The 5xxx script slideshow writes one page for all items, and the other types write one page
  // per item.
  const std::size_t expected = type >= 5000 && type < 6000 ? 1 : n;
  const auto slides = std::count_if(pages.begin(), pages.end(), [&](const std::string& name) {
    // For 7xxx the album pages also start with gvr, so slide pages are counted by "-sld-".
    return name.find(type >= 7000 ? "-sld-" : "gvr") != std::string::npos;
  });
  EXPECT_EQ(static_cast<std::size_t>(slides), expected);
  EXPECT_TRUE(std::filesystem::exists(out + "gvr00000.htm"));
  ExpectSoundOutput();
  EXPECT_TRUE(project.report.Empty());
}

// Seven shipped types: two each of 4xxx, 5xxx and 7xxx, and one 6xxx.
INSTANTIATE_TEST_SUITE_P(Slideshows, ShippedTemplates,
                         ::testing::Values(4001, 4002, 5001, 5002, 6001, 7001, 7002));

}  // namespace
}  // namespace slideshow_test

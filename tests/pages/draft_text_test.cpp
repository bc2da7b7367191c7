// The shared text operations of the page writers, checked on exact strings.
#include "pages/draft_text.h"

#include <gtest/gtest.h>

#include "model/project.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

struct ReplaceCase {
  std::string text, word, replacement, expected;
  int count;
};

TEST(ReplaceAll, ScansLeftToRightWithoutRescanning) {
  const ReplaceCase cases[] = {
      {"\n\n\n", "\n\n", "\n", "\n\n", 1},
      {"abcabc", "b", "bb", "abbcabbc", 2},
      {"aaaa", "aa", "a", "aa", 2},
      {"text", "", "x", "text", 0},
      {"GVR_000_COMMENT GVR_000", "GVR_000_COMMENT", "<p>c</p>", "<p>c</p> GVR_000", 1},
      {"Case case", "case", "X", "Case X", 1},
      {"none", "word", "x", "none", 0},
  };
  for (const ReplaceCase& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReplaceAll(text, c.word, c.replacement), c.count) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(ReplaceNumbered, LeavesLongerNumberedPlaceholdersAlone) {
  const ReplaceCase cases[] = {
      {"GVR_EXIF_MAKE_1 GVR_EXIF_MAKE_10 GVR_EXIF_MAKE_1", "GVR_EXIF_MAKE_1", "x",
       "x GVR_EXIF_MAKE_10 x", 2},
      {"GVR_100 GVR_1000 GVR_100_COMMENT", "GVR_100", "c", "c GVR_1000 c_COMMENT", 2},
      {"GVR_PREV_R1GVR_PREV_R12", "GVR_PREV_R1", "r", "rGVR_PREV_R12", 1},
      {"end GVR_PREV_F1", "GVR_PREV_F1", "f", "end f", 1},
      {"GVR_EXIF_MAKE_11", "GVR_EXIF_MAKE_1", "x", "GVR_EXIF_MAKE_11", 0},
  };
  for (const ReplaceCase& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReplaceNumbered(text, c.word, c.replacement), c.count) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(TidyPage, ShrinksAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string(10, '\n'), "\n"},
      {"a\tb", "ab"},
      {"line\r\nnext", "line\nnext"},
      {"a\n   b", "a\nb"},
      {"a     b", "a b"},
      {"x" + std::string(33, ' ') + "y", "x  y"},
      {"<meta content=\"Microsoft FrontPage 4.0\" name=\"GENERATOR\">",
       "<meta name=\"GENERATOR\" content=\"Ostrel Galvora\">"},
      {"a<meta content=\"FrontPage.Editor.Document\" name=\"ProgId\">b", "a b"},
      {"\n\n \n", "\n"},
  };
  for (const auto& [input, expected] : cases) {
    std::string text = input;
    TidyPage(text);
    EXPECT_EQ(text, expected) << input;
  }
}

TEST(StripScripts, RemovesOnlyTheFirstBlockWhenScriptsAreOff) {
  CProject project;
  const std::string onclick = "onclick=\"Galvora_openimg(this.href); return false\"";
  const std::string openWin = "onclick=\"GalvoraOpenWin (this.href); return false\"";
  const std::string page = "a<SCRIPT type=\"text/javascript\">x()</Script>b"
                           "<script type=\"text/javascript\">y()</script><a " +
                           onclick + ">c</a><a " + openWin + ">";
  EXPECT_EQ(project.StripScripts(page), page);

  project.settings.noJavaScript = 1;
  const std::pair<std::string, std::string> cases[] = {
      {page, "ab<script type=\"text/javascript\">y()</script><a  >c</a><a  >"},
      {"<script type=\"text/javascript\">never closed", "<script type=\"text/javascript\">never closed"},
      {"</script><script type=\"text/javascript\">z</script>.", "</script>."},
      {"<script>plain</script>", "<script>plain</script>"},
      {"ONCLICK=\"Galvora_openimg(this.href); return false\"",
       "ONCLICK=\"Galvora_openimg(this.href); return false\""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(project.StripScripts(input), expected) << input;
}

TEST(MakeAlbumTitle, ComposesThenFallsBackToThePath) {
  CProject project;
  struct Case {
    std::string projectName, path, expected;
  };
  const std::string longPath = "/" + std::string(45, 'x');
  const Case cases[] = {
      {"Fotos", "/", "Fotos"},
      {"Fotos", "/A/B", "Fotos - A - B"},
      {"Urlaub 2009", "/Italien/Rom", "Urlaub 2009 - Italien - Rom"},
      {"Urlaub 2009", "  /Italien/Rom \t", "Urlaub 2009 - Italien - Rom"},
      {"Ein recht langer Projektname", "/Italien/Rom", "/Italien/Rom"},
      {"P", "/" + std::string(36, 'a'), "P - " + std::string(36, 'a')},
      {"P", "/" + std::string(37, 'a'), "/" + std::string(37, 'a')},
      {"P", longPath, "..." + std::string(40, 'x')},
      {"", "/", ""},
      {"P", "/" + std::string(39, 'a') + "\xC3\xBC", "..." + std::string(38, 'a') + "\xC3\xBC"},
      {"P", "/\xC3\xBC" + std::string(39, 'a'), "..." + std::string(39, 'a')},
  };
  for (const Case& c : cases) {
    project.settings.projectName = c.projectName;
    EXPECT_EQ(project.MakeAlbumTitle(c.path), c.expected) << c.path;
  }
}

TEST(BuildPageNumberNav, WindowOfNineAroundTheCurrentPage) {
  CProject project;
  project.settings.shortName = "gvr";
  EXPECT_EQ(project.BuildPageNumberNav(0, 2, 1),
            "<a href=\"gvr00000.htm\">1</a> \n | [2]\n | <a href=\"gvr00002.htm\">3</a> \n");
  EXPECT_EQ(project.BuildPageNumberNav(5, 5, 5), "[1]\n");

  struct Case {
    std::int32_t first, last, current, begin, end;
  };
  const Case cases[] = {
      {10, 29, 12, 10, 18}, {10, 29, 28, 21, 29}, {10, 29, 15, 11, 19},
      {0, 8, 8, 0, 8},      {0, 9, 0, 0, 8},      {0, 9, 9, 1, 9},
      {0, 20, 14, 10, 18},  {3, 4, 3, 3, 4},
  };
  for (const Case& c : cases) {
    std::string expected;
    for (std::int32_t k = c.begin; k <= c.end; ++k) {
      std::string label = std::to_string(k - c.first + 1);
      expected += k == c.current ? "[" + label + "]\n"
                                 : "<a href=\"" + PageFileName("gvr", k) + "\">" + label + "</a> \n";
      if (k < c.end) expected += " | ";
    }
    EXPECT_EQ(project.BuildPageNumberNav(c.first, c.last, c.current), expected)
        << c.first << " " << c.last << " " << c.current;
  }
}

TEST(BuildSlideNumberNav, LinksToSlidePages) {
  CProject project;
  project.settings.shortName = "gvr";
  EXPECT_EQ(project.BuildSlideNumberNav(0, 1, 0), "[1]\n | <a href=\"gvr-sld-00001.htm\">2</a> \n");
}

TEST(PageFileName, FiveDigitsAtLeast) {
  EXPECT_EQ(PageFileName("gvr", 0), "gvr00000.htm");
  EXPECT_EQ(PageFileName("gvr", 123456), "gvr123456.htm");
  EXPECT_EQ(SlidePageFileName("gvr", 7), "gvr-sld-00007.htm");
  EXPECT_EQ(FirstPageFileName(), "gvr00000.htm");
  EXPECT_EQ(FirstPageFileName("abc"), "abc00000.htm");
  EXPECT_EQ(ZeroPadded(5, 3), "005");
  EXPECT_EQ(ZeroPadded(1000, 3), "1000");
}

TEST(PageAddress, EncodesWhatWouldBreakTheLinkReadAsMarkupOrBeTidiedAway) {
  const std::pair<std::string, std::string> cases[] = {
      {"images/gvra00001.jpg", "images/gvra00001.jpg"},
      {"images/Tag 1/gvra00001.jpg", "images/Tag 1/gvra00001.jpg"},
      {"images/Tag  1/gvra00001.jpg", "images/Tag %201/gvra00001.jpg"},
      {"images/a   b/x.jpg", "images/a %20%20b/x.jpg"},
      {"images/Party #1/x.jpg", "images/Party %231/x.jpg"},
      {"images/100% & mehr?/x.jpg", "images/100%25 %26 mehr%3F/x.jpg"},
      {"images/a\tb\nc\rd/x\"y.jpg", "images/a%09b%0Ac%0Dd/x%22y.jpg"},
      {"images/Grüße/x.jpg", "images/Grüße/x.jpg"},
      {"images/<img src=x onerror=a()>/x.jpg", "images/%3Cimg src=x onerror=a()%3E/x.jpg"},
  };
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(PageAddress(address), expected) << address;
    std::string tidied = PageAddress(address);
    TidyPage(tidied);
    EXPECT_EQ(tidied, expected) << "tidying changed " << address;
  }
}

TEST(BuildStyleBlock, UsesOnlySetValues) {
  CProject project;
  project.settings.fontFace = "(Standard)";
  EXPECT_EQ(project.BuildStyleBlock(),
            "<style type=\"text/css\">\n"
            ".GalvoraCSS {}\n"
            ".GalvoraNAV a {text-decoration:none; }\n"
            ".GalvoraNAV a:link {text-decoration:none; }\n"
            ".GalvoraNAV a:visited {text-decoration:none; }\n"
            ".GalvoraNAV a:active {text-decoration:none; }\n"
            ".GalvoraNAV a:hover {text-decoration:none; }\n"
            ".GalvoraNAV {text-decoration:none; }\n"
            "</style>\n");
  project.settings.fontFace = "Arial";
  project.settings.textSize = "10pt";
  project.settings.textColor = "#112233";
  project.settings.linkColor = "#AABBCC";
  const std::string block = project.BuildStyleBlock();
  EXPECT_NE(block.find(".GalvoraCSS {font-family:Arial; font-size:10pt; color:#112233; }\n"),
            std::string::npos);
  EXPECT_NE(block.find(".GalvoraNAV a:hover {text-decoration:none; font-family:Arial; "
                       "font-size:10pt; color:#AABBCC; }\n"),
            std::string::npos);
}

TEST(ApplyExifPlaceholders, FillsEachFieldOnce) {
  const std::string draft =
      "GVR_EXIF_MAKE_3|GVR_EXIF_MODEL_3|GVR_EXIF_DATE_3|GVR_EXIF_ISO_3|"
      "GVR_EXIF_FNUMBER_3|GVR_EXIF_EXPOSURE_3|GVR_EXIF_FOCAL_3";
  CProjectItem item;
  item.exifMake = "Canon";
  item.exifModel = "EOS";
  item.exifDateTime = "2009:07:01 12:00:00";
  item.exifIsoSpeed = "200";
  item.exifFNumber = "F5.6";
  item.exifExposureTime = "1/125 sec";
  item.exifFocalLength = "";
  std::string text = draft;
  ApplyExifPlaceholders(text, &item, 3);
  EXPECT_EQ(text, "Canon|EOS|2009:07:01 12:00:00|ISO 200|F5.6|1/125 sec|&nbsp;");

  text = draft;
  ApplyExifPlaceholders(text, nullptr, 3);
  EXPECT_EQ(text, "&nbsp|&nbsp|&nbsp|&nbsp|&nbsp|&nbsp|&nbsp");

  text = draft;
  ApplyExifPlaceholders(text, &item, 4);
  EXPECT_EQ(text, draft);
}

TEST(ApplyExifPlaceholders, TwelveCellsFillInOrder) {
  std::string text;
  for (int n = 0; n < 12; ++n) text += "[GVR_EXIF_MAKE_" + std::to_string(n) + "]";
  std::vector<CProjectItem> items(12);
  for (int n = 0; n < 12; ++n) {
    items[n].exifMake = "m" + std::to_string(n);
    ApplyExifPlaceholders(text, &items[n], n);
  }
  EXPECT_EQ(text, "[m0][m1][m2][m3][m4][m5][m6][m7][m8][m9][m10][m11]");
}

TEST(StylePlaceholders, FilledAsTheyAre) {
  CProject project;
  project.settings.borderColor = "#010203";
  project.settings.backgroundColor = "(Standard)";
  project.settings.fontFace = "Verdana";
  project.settings.textColor = "";
  project.settings.linkColor = "#0000FF";
  project.settings.textSize = "2";
  std::string css =
      "a{OSTREL_GALVORA_TABLECOLOR;OSTREL_GALVORA_BACKCOLOR;OSTREL_GALVORA_FONTTYPE;"
      "OSTREL_GALVORA_FONTCOLOR;OSTREL_GALVORA_LINKCOLOR;OSTREL_GALVORA_FONTSIZE}\r\n";
  EXPECT_TRUE(project.ApplyStylePlaceholders(css));
  EXPECT_EQ(css, "a{#010203;(Standard);Verdana;;#0000FF;2}\r\n");
  EXPECT_FALSE(project.ApplyStylePlaceholders(css));
  EXPECT_EQ(css, "a{#010203;(Standard);Verdana;;#0000FF;2}\r\n");
}

TEST(WritePage, CrLfOnDiskAndStyleOnlyForDrafts) {
  CProject project;
  project.settings.linkColor = "#123456";
  TempDir dir;
  project.settings.projectPath = dir.path();
  EXPECT_TRUE(project.WritePage(dir / "a.htm", "x OSTREL_GALVORA_LINKCOLOR\ny\n", true));
  EXPECT_EQ(ReadBytes(dir / "a.htm"), "x #123456\r\ny\r\n");
  EXPECT_TRUE(project.WritePage(dir / "b.htm", "OSTREL_GALVORA_LINKCOLOR\n", false));
  EXPECT_EQ(ReadBytes(dir / "b.htm"), "OSTREL_GALVORA_LINKCOLOR\r\n");
  EXPECT_TRUE(project.report.Empty());

  EXPECT_FALSE(project.WritePage(dir / "no/such/folder.htm", "x", true));
  ASSERT_EQ(project.report.Entries().size(), 1u);
  EXPECT_EQ(project.report.Entries()[0].target, dir / "no/such/folder.htm");
}

TEST(ReadDraft, ReplacesTheResourceFolderWord) {
  CProject project;
  TempDir dir;
  project.draftsFolder = dir.path();
  project.projectType = 1001;
  project.settings.storageFolder = "images";
  EXPECT_EQ(project.DraftPath("webalb.html"), dir / "1001/webalb.html");
  EXPECT_EQ(project.ResourceFolderUrl(), "images/_gvr_1001");

  EXPECT_FALSE(project.ReadDraft(project.DraftPath("webalb.html")));
  EXPECT_EQ(project.report.Entries().size(), 1u);

  WriteBytes(dir / "draft.html", "<link href=\"gvr_image_folder/gvr.css\">\r\ngvr_image_folder\r\n");
  EXPECT_TRUE(project.ReadDraft(dir / "draft.html"));
  EXPECT_EQ(project.draftText, "<link href=\"images/_gvr_1001/gvr.css\">\nimages/_gvr_1001\n");
}

}  // namespace

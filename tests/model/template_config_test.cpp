// The template catalogue, ApplyTemplate and the choice of a project type, on
// configuration files written into a temporary resources folder.
#include "model/template_config.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/project.h"
#include "platform/file_system.h"
#include "support/test_support.h"

using testing_support::RecordingWindowActions;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Each test gets its own resources/CONFIG folder under a temporary directory, and a recorder as
// the project's window. Members are built in declared order and destroyed in reverse, so the
// project is gone before the recorder it points at and before the folder is removed.
class TemplateConfig : public ::testing::Test {
 protected:
  // The parent folder is made before CONFIG itself. configFolder ends in a slash, so file names
  // can simply be appended to it.
  TemplateConfig() {
    project.configFolder = dir / "resources/CONFIG/";
    platform::CreateFolder(dir / "resources");
    platform::CreateFolder(project.configFolder);
    project.window = &window;
  }

  void WriteConfig(const std::string& name, const std::string& text) {
    WriteBytes(project.configFolder + name, text);
  }

  TempDir dir;
  RecordingWindowActions window;
  CProject project;
};

// Collects the labels of the direct children only, in tree order; deeper levels are ignored.
std::vector<std::string> Labels(const TemplateNode& node) {
  std::vector<std::string> labels;
  for (const TemplateNode& child : node.children) labels.push_back(child.label);
  return labels;
}

// Builds the smallest template file: a [LANG] section with the label and ID, then `more`, which
// may open further sections. For example, Template("Zwei", 1002) gives
// "[LANG]\nDE=Zwei\nID=1002\n".
std::string Template(const std::string& name, int id, const std::string& more = "") {
  return "[LANG]\nDE=" + name + "\nID=" + std::to_string(id) + "\n" + more;
}

}  // namespace

// There is no padding and no range check: type 0 maps to "0.config" as readily as 1001 maps to
// "1001.config".
TEST_F(TemplateConfig, FilePathIsTheNumberInTheConfigFolder) {
  EXPECT_EQ(project.TemplateFilePath(1001), project.configFolder + "1001.config");
  EXPECT_EQ(project.TemplateFilePath(0), project.configFolder + "0.config");
}

TEST_F(TemplateConfig, CatalogueGroupsInTheirOrder) {
  TemplateNode root = project.BuildTemplateCatalogue();
  EXPECT_EQ(root.label, "Ostrel Galvora");
  EXPECT_EQ(root.projectType, 0);
  EXPECT_TRUE(root.expanded);
  // The groups follow a fixed display order rather than their numbers, as the next assertion
  // spells out: 7000 comes second, and 3000 and 2000 come last.
  EXPECT_EQ(Labels(root),
            (std::vector<std::string>{"Webalbum ohne Diashow", "Webalbum mit Diashow", "Diashow",
                                      "Diashow mit JAVA-Funktionen", "Diashow mit Vorschau",
                                      "Serienkonvertierung von Dateien", "Eigene Vorlage"}));
  std::vector<std::int32_t> numbers;
  for (const TemplateNode& group : root.children) {
    numbers.push_back(group.projectType);
    EXPECT_FALSE(group.expanded);
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1000, 7000, 4000, 5000, 6000, 3000, 2000}));
}

// The batch group and the own-page group list fixed slots whether or not their files exist. A slot
// with no file is labelled "n/a" with type 0, and 2002.config fills only the middle own-page slot.
// The other five groups stay empty when there are no files.
TEST_F(TemplateConfig, FixedTemplatesAppearEvenWithoutFiles) {
  WriteConfig("2002.config", Template("Eigene Seite zwei", 2002));
  TemplateNode root = project.BuildTemplateCatalogue();
  const TemplateNode& batch = root.children[5];
  ASSERT_EQ(batch.children.size(), 1u);
  EXPECT_EQ(batch.children[0].label, "n/a");
  EXPECT_EQ(batch.children[0].projectType, 0);
  const TemplateNode& own = root.children[6];
  EXPECT_EQ(Labels(own), (std::vector<std::string>{"n/a", "Eigene Seite zwei", "n/a"}));
  EXPECT_EQ(own.children[1].projectType, 2002);
  for (std::size_t group = 0; group < 5; ++group)
    EXPECT_TRUE(root.children[group].children.empty());
}

// Only names of four digits plus ".config" inside a known family are listed, sorted by number, so
// 1010 comes after 1002. Rejected here are letters, three or five digits, a trailing ".bak", and
// 8001, which belongs to no family.
TEST_F(TemplateConfig, OnlyDigitNamesOfTheFamilyAreListedInAscendingOrder) {
  WriteConfig("1002.config", Template("Zwei", 1002));
  WriteConfig("1010.config", Template("Zehn", 1010));
  WriteConfig("1001.config", Template("Eins", 1001));
  WriteConfig("1abc.config", Template("Buchstaben", 1999));
  WriteConfig("100.config", Template("Kurz", 100));
  WriteConfig("10011.config", Template("Lang", 1001));
  WriteConfig("1003.config.bak", Template("Sicherung", 1003));
  WriteConfig("2001x.config", Template("Fremd", 2001));
  WriteConfig("7001.config", Template("Mit Diashow", 7001));
  WriteConfig("4002.config", Template("Diashow B", 4002));
  WriteConfig("4001.config", Template("Diashow A", 4001));
  WriteConfig("5001.config", Template("Java", 5001));
  WriteConfig("6001.config", Template("Vorschau", 6001));
  WriteConfig("8001.config", Template("Unbekannt", 8001));
  // A folder with a valid-looking name must not be listed.
  platform::CreateFolder(project.configFolder + "1005.config");

  TemplateNode root = project.BuildTemplateCatalogue();
  EXPECT_EQ(Labels(root.children[0]), (std::vector<std::string>{"Eins", "Zwei", "Zehn"}));
  EXPECT_EQ(root.children[0].children[2].projectType, 1010);
  EXPECT_EQ(Labels(root.children[1]), (std::vector<std::string>{"Mit Diashow"}));
  EXPECT_EQ(Labels(root.children[2]), (std::vector<std::string>{"Diashow A", "Diashow B"}));
  EXPECT_EQ(Labels(root.children[3]), (std::vector<std::string>{"Java"}));
  EXPECT_EQ(Labels(root.children[4]), (std::vector<std::string>{"Vorschau"}));
}

// The file name decides the node's slot, and the ID inside the file decides its type.
TEST_F(TemplateConfig, NodeCarriesTheIdInsideTheFile) {
  WriteConfig("1001.config", Template("Anders", 1004));
  TemplateNode root = project.BuildTemplateCatalogue();
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0].projectType, 1004);
}

// A label is the DE text or "n/a". It is followed by " [Benutzerdefinierbare Farben]" when
// BACKGROUNDCOLOR or BORDERCOLOR holds a non-blank value, then by " (XxY)" from IMAGEX and IMAGEY.
// A size of 1 on either axis drops that suffix (4x1, 1x5), while 2x2 keeps it. A blank
// BORDERCOLOR, or a TEXTCOLOR alone, adds no marker.
TEST_F(TemplateConfig, NodeLabels) {
  struct Case {
    std::string file;
    std::string label;
  };
  const Case cases[] = {
      {"[LANG]\nDE=Klassisch\n[PROJECT]\nIMAGEX=4\nIMAGEY=3\n", "Klassisch (4x3)"},
      {"[LANG]\nDE=Klassisch\n[PROJECT]\nIMAGEX=4\nIMAGEY=1\n", "Klassisch"},
      {"[LANG]\nDE=Klassisch\n[PROJECT]\nIMAGEX=1\nIMAGEY=5\n", "Klassisch"},
      {"[LANG]\nDE=Klassisch\n[PROJECT]\nIMAGEX=4\nIMAGEY=3\n[COLFONTS]\nBACKGROUNDCOLOR=#FFFFFF\n",
       "Klassisch [Benutzerdefinierbare Farben] (4x3)"},
      {"[LANG]\nDE=Klassisch\n[COLFONTS]\nBORDERCOLOR=#000000\n",
       "Klassisch [Benutzerdefinierbare Farben]"},
      {"[LANG]\nDE=Klassisch\n[PROJECT]\nIMAGEX=4\nIMAGEY=3\n[COLFONTS]\nBORDERCOLOR=   \n",
       "Klassisch (4x3)"},
      {"[LANG]\nDE=Klassisch\n[COLFONTS]\nTEXTCOLOR=#000000\n", "Klassisch"},
      {"[PROJECT]\nIMAGEX=2\nIMAGEY=2\n", "n/a (2x2)"},
      {"", "n/a"},
  };
  // The same file name is rewritten each round and a fresh parent is used, so exactly one child is
  // expected each time.
  for (const Case& c : cases) {
    WriteConfig("1001.config", c.file);
    TemplateNode parent;
    project.AddTemplateNode(project.configFolder + "1001.config", parent);
    ASSERT_EQ(parent.children.size(), 1u);
    EXPECT_EQ(parent.children[0].label, c.label) << c.file;
  }
}

// Type 4000 is a group and has no file, so every setting falls back to its locked default. The
// values set first differ from those defaults, which proves they are overwritten and not left as
// they were.
TEST_F(TemplateConfig, MissingFileLocksEverything) {
  project.imageSettings.rowA = {1, true, true, true};
  project.imageSettings.widthA = 640;
  project.projectSettings.tableWidthEnabled = true;
  project.projectSettings.textColor = "#FF0000";
  project.projectSettings.textColorEnabled = true;
  project.noHomeText = "alt";

  project.ApplyTemplate(4000);

  const ImageSettingsValues& image = project.imageSettings;
  const ProjectSettingsValues& page = project.projectSettings;
  EXPECT_EQ(project.templateName, "n/a");
  EXPECT_FALSE(project.albumsAllowed);
  for (const SizeRowState* row : {&image.rowA, &image.rowB, &image.rowC}) {
    EXPECT_EQ(row->presetIndex, kPresetNoImage);
    EXPECT_FALSE(row->listEnabled);
    EXPECT_FALSE(row->widthEnabled);
    EXPECT_FALSE(row->heightEnabled);
  }
  EXPECT_EQ(image.widthA, 0);
  EXPECT_FALSE(image.formatEnabled);
  EXPECT_EQ(page.columns, 1);
  EXPECT_EQ(page.rows, 0);
  EXPECT_FALSE(page.columnsRowsEnabled);
  EXPECT_FALSE(page.ownPageEnabled);
  EXPECT_FALSE(page.tableWidthEnabled);
  EXPECT_FALSE(page.slideshowOptionsEnabled);
  EXPECT_FALSE(page.fadeEffect);
  EXPECT_EQ(page.slideDuration, 5000);
  for (const std::string* value : {&page.backgroundColor, &page.borderColor, &page.fontFace,
                                   &page.textColor, &page.linkColor, &page.textSize}) {
    EXPECT_EQ(*value, "(Standard)");
  }
  for (bool enabled : {page.backgroundColorEnabled, page.borderColorEnabled, page.fontFaceEnabled,
                       page.textColorEnabled, page.linkColorEnabled, page.textSizeEnabled}) {
    EXPECT_FALSE(enabled);
  }
  EXPECT_EQ(project.noHomeText, "");
  EXPECT_EQ(project.noUpText, "");
}

// One file touches every section. The values set before ApplyTemplate show which fields the
// template resets (formatIndex to 0, ownPage cleared, slideDuration back to 5000). They also show
// which fields it leaves to the user: prefixA, quality, captionFromExif and noJavaScript.
TEST_F(TemplateConfig, EveryKeyReachesItsValue) {
  WriteConfig("7001.config",
              "[LANG]\nDE=Galerie\nID=7001\n"
              "[FOLDER]\nSUB=1\n"
              "[IMAGE]\nENABLEA=0\nENABLEB=1\nENABLEC=1\nSIZEAX=160\nSIZEAY=120\n"
              "SIZEBX=9999\nSIZEBY=9999\nSIZECX=800\nSIZECY=0\nENABLEFORMAT=1\n"
              "[PROJECT]\nIMAGEX=4\nIMAGEY=3\nENABLEXY=1\nENABLETEMPLATE=1\n"
              "[TABLE]\nENABLEWIDTH=1\nENABLEBORDER=0\nENABLEPADDING=1\nENABLESPACING=0\n"
              "WIDTH=800\nBORDER=2\nPADDING=5\nSPACING=3\n"
              "[COLFONTS]\nENABLE=1\nBACKGROUNDCOLOR=#000000\nTEXTFONT=Verdana\n"
              "[JAVA]\nENABLE=1\n"
              "[WEBALB]\nNOHOME=  Keine Startseite  \nNOUP=Keine Ebene\n");
  project.imageSettings.formatIndex = 3;
  project.imageSettings.prefixA = "eigen";
  project.imageSettings.quality = 90;
  project.projectSettings.ownPage = "/home/anna/seite.html";
  project.projectSettings.slideDuration = 12000;
  project.projectSettings.captionFromExif = true;
  project.projectSettings.noJavaScript = true;

  project.ApplyTemplate(7001);

  const ImageSettingsValues& image = project.imageSettings;
  const ProjectSettingsValues& page = project.projectSettings;
  EXPECT_EQ(project.templateName, "Galerie");
  EXPECT_TRUE(project.albumsAllowed);
  EXPECT_EQ(image.widthA, 160);
  EXPECT_EQ(image.heightA, 120);
  // Row A uses the user preset because both its sizes are non-zero, yet ENABLEA=0 locks its list
  // and its size edits.
  EXPECT_EQ(image.rowA.presetIndex, kPresetUser);
  EXPECT_FALSE(image.rowA.listEnabled);
  EXPECT_FALSE(image.rowA.widthEnabled);
  EXPECT_EQ(image.widthB, 9999);
  EXPECT_EQ(image.heightB, 9999);
  EXPECT_EQ(image.rowB.presetIndex, kPresetUser);
  EXPECT_TRUE(image.rowB.listEnabled);
  EXPECT_TRUE(image.rowB.heightEnabled);
  EXPECT_EQ(image.widthC, 800);
  EXPECT_EQ(image.heightC, 0);
  // SIZECY=0 makes row C show no image, even though ENABLEC=1 unlocks its width.
  EXPECT_EQ(image.rowC.presetIndex, kPresetNoImage);
  EXPECT_TRUE(image.rowC.widthEnabled);
  EXPECT_EQ(image.formatIndex, 0);
  EXPECT_TRUE(image.formatEnabled);
  EXPECT_EQ(image.prefixA, "eigen");
  EXPECT_EQ(image.quality, 90);

  EXPECT_EQ(page.columns, 4);
  EXPECT_EQ(page.rows, 3);
  EXPECT_TRUE(page.columnsRowsEnabled);
  // ENABLETEMPLATE only unlocks the own-page field; the path typed before is cleared.
  EXPECT_TRUE(page.ownPageEnabled);
  EXPECT_EQ(page.ownPage, "");
  EXPECT_TRUE(page.tableWidthEnabled);
  EXPECT_FALSE(page.tableBorderEnabled);
  EXPECT_TRUE(page.cellPaddingEnabled);
  EXPECT_FALSE(page.cellSpacingEnabled);
  EXPECT_EQ(page.tableWidth, 800);
  EXPECT_EQ(page.tableBorder, 2);
  EXPECT_EQ(page.cellPadding, 5);
  EXPECT_EQ(page.cellSpacing, 3);
  EXPECT_EQ(page.backgroundColor, "#000000");
  EXPECT_EQ(page.fontFace, "Verdana");
  // With ENABLE=1 in [COLFONTS] every style row is unlocked, and a row without a key shows
  // "(Standard)".
  EXPECT_EQ(page.textColor, "(Standard)");
  EXPECT_TRUE(page.textColorEnabled);
  EXPECT_TRUE(page.slideshowOptionsEnabled);
  EXPECT_TRUE(page.fadeEffect);
  EXPECT_EQ(page.slideDuration, 5000);
  EXPECT_TRUE(page.captionFromExif);
  EXPECT_TRUE(page.noJavaScript);
  // NOHOME loses its surrounding spaces.
  EXPECT_EQ(project.noHomeText, "Keine Startseite");
  EXPECT_EQ(project.noUpText, "Keine Ebene");
}

// The limits seen here are 1 to 100 columns, 0 to 100 rows, width up to 10000, border up to 10,
// padding up to 100, and spacing cut from -1 to 0. In the first case IMAGEX=0 becomes 1 and
// IMAGEY=-2 becomes 0, and the absent [TABLE] keys read as 0.
TEST_F(TemplateConfig, TableValuesOutsideTheRangesAreCut) {
  struct Case {
    std::string file;
    std::int32_t columns, rows, tableWidth, tableBorder, cellPadding, cellSpacing;
  };
  const Case cases[] = {
      {"[PROJECT]\nIMAGEX=0\nIMAGEY=-2\n", 1, 0, 0, 0, 0, 0},
      {"[PROJECT]\nIMAGEX=500\nIMAGEY=101\n[TABLE]\nWIDTH=20000\nBORDER=11\nPADDING=101\n"
       "SPACING=-1\n",
       100, 100, 10000, 10, 100, 0},
      {"[PROJECT]\nIMAGEX=4\nIMAGEY=3\n[TABLE]\nWIDTH=640\nBORDER=1\nPADDING=2\nSPACING=3\n", 4, 3,
       640, 1, 2, 3},
  };
  // The same file is rewritten each round, so every case stands alone.
  for (const Case& c : cases) {
    WriteConfig("1001.config", Template("Tabelle", 1001, c.file));
    project.ApplyTemplate(1001);
    const ProjectSettingsValues& page = project.projectSettings;
    EXPECT_EQ(page.columns, c.columns) << c.file;
    EXPECT_EQ(page.rows, c.rows) << c.file;
    EXPECT_EQ(page.tableWidth, c.tableWidth) << c.file;
    EXPECT_EQ(page.tableBorder, c.tableBorder) << c.file;
    EXPECT_EQ(page.cellPadding, c.cellPadding) << c.file;
    EXPECT_EQ(page.cellSpacing, c.cellSpacing) << c.file;
  }
}

// With ENABLE=0, a style row is unlocked only when its key has a non-blank value; a value of
// spaces counts as absent and keeps "(Standard)". ENABLE=1 unlocks all six rows whatever their
// values. ENABLE=abc behaves like 0, so only the background row opens in the last case.
TEST_F(TemplateConfig, ColourRules) {
  struct Case {
    std::string colFonts;
    std::vector<std::string> values;  // background, border, font, text, link, size
    std::vector<bool> enabled;
  };
  const Case cases[] = {
      {"ENABLE=0\nTEXTCOLOR=#112233\n",
       {"(Standard)", "(Standard)", "(Standard)", "#112233", "(Standard)", "(Standard)"},
       {false, false, false, true, false, false}},
      {"ENABLE=0\nTEXTCOLOR=   \nTEXTSIZE=12px\nTEXTFONT=Arial\n",
       {"(Standard)", "(Standard)", "Arial", "(Standard)", "(Standard)", "12px"},
       {false, false, true, false, false, true}},
      {"ENABLE=1\nLINKCOLOR=#ABCDEF\nBORDERCOLOR=  \n",
       {"(Standard)", "(Standard)", "(Standard)", "(Standard)", "#ABCDEF", "(Standard)"},
       {true, true, true, true, true, true}},
      {"ENABLE=abc\nBACKGROUNDCOLOR=#FFFFFF\n",
       {"#FFFFFF", "(Standard)", "(Standard)", "(Standard)", "(Standard)", "(Standard)"},
       {true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    WriteConfig("1001.config", Template("Farben", 1001, "[COLFONTS]\n" + c.colFonts));
    project.ApplyTemplate(1001);
    const ProjectSettingsValues& page = project.projectSettings;
    EXPECT_EQ((std::vector<std::string>{page.backgroundColor, page.borderColor, page.fontFace,
                                        page.textColor, page.linkColor, page.textSize}),
              c.values)
        << c.colFonts;
    EXPECT_EQ((std::vector<bool>{page.backgroundColorEnabled, page.borderColorEnabled,
                                 page.fontFaceEnabled, page.textColorEnabled, page.linkColorEnabled,
                                 page.textSizeEnabled}),
              c.enabled)
        << c.colFonts;
  }
}

// The one table of style rows serves the template and the "Standard" buttons:
// each row's key reaches that row's value and lock, and no other.
TEST_F(TemplateConfig, EachStyleRowReadsItsOwnKey) {
  // kStyleRowFields is indexed by its row enum, and StyleRowFieldOf returns the very entry in the
  // table, not a copy.
  for (std::size_t index = 0; index < kStyleRowFields.size(); ++index) {
    const StyleRowField& field = kStyleRowFields[index];
    EXPECT_EQ(static_cast<std::size_t>(field.row), index);
    EXPECT_EQ(&StyleRowFieldOf(field.row), &field);
    const std::string key(field.key);
    // The spaces around the value check that both ApplyTemplate and StandardValue trim it.
    WriteConfig("1001.config", Template("Farben", 1001, "[COLFONTS]\nENABLE=0\n" + key + "= #ABCDEF \n"));
    project.ApplyTemplate(1001);
    EXPECT_EQ(StandardValue(project.TemplateFilePath(1001), field.key), "#ABCDEF") << key;
    for (const StyleRowField& other : kStyleRowFields) {
      const bool same = &other == &field;
      // The member pointers value and enabled reach each row's own setting, and only the row under
      // test may change.
      EXPECT_EQ(project.projectSettings.*other.value, same ? "#ABCDEF" : "(Standard)") << key << " " << other.key;
      EXPECT_EQ(project.projectSettings.*other.enabled, same) << key << " " << other.key;
    }
  }
}

// The user preset needs both sizes to read as non-zero numbers. A 0, junk or an absent key gives
// no image, while ENABLEA=1 unlocks the width either way.
TEST_F(TemplateConfig, PresetEntryFollowsBothSizes) {
  struct Case {
    std::string sizes;
    int presetIndex;
  };
  const Case cases[] = {{"SIZEAX=640\nSIZEAY=480\n", kPresetUser},
                        {"SIZEAX=640\nSIZEAY=0\n", kPresetNoImage},
                        {"SIZEAX=0\nSIZEAY=480\n", kPresetNoImage},
                        {"SIZEAX=junk\nSIZEAY=480\n", kPresetNoImage},
                        {"", kPresetNoImage}};
  for (const Case& c : cases) {
    WriteConfig("1001.config", Template("A", 1001, "[IMAGE]\nENABLEA=1\n" + c.sizes));
    project.ApplyTemplate(1001);
    EXPECT_EQ(project.imageSettings.rowA.presetIndex, c.presetIndex) << c.sizes;
    EXPECT_TRUE(project.imageSettings.rowA.widthEnabled) << c.sizes;
  }
}

// Items are dropped only when a template allowing albums (SUB=1) is replaced by one without, and
// the tree holds an album. A tree of images alone survives such a switch.
TEST_F(TemplateConfig, ClearItemsRule) {
  struct Case {
    const char* name;
    bool subBefore;
    bool subAfter;
    bool withAlbum;
    bool cleared;
  };
  const Case cases[] = {
      {"albums to none, one album", true, false, true, true},
      {"albums to none, images only", true, false, false, false},
      {"none to none, one album", false, false, true, false},
      {"albums to albums, one album", true, true, true, false},
      {"none to albums, one album", false, true, true, false},
  };
  for (const Case& c : cases) {
    RecordingWindowActions actions;
    // A fresh project and recorder for each case keep items and recorded actions from leaking
    // between cases.
    CProject fresh;
    fresh.configFolder = project.configFolder;
    fresh.window = &actions;
    WriteConfig("1001.config", Template("Vorher", 1001, c.subBefore ? "[FOLDER]\nSUB=1\n" : ""));
    WriteConfig("3001.config", Template("Nachher", 3001, c.subAfter ? "[FOLDER]\nSUB=1\n" : ""));
    fresh.ApplyTemplate(1001);
    // Appends straight to items with a parentPath, so the tree holds exactly the entries listed
    // below.
    auto add = [&fresh](const char* name, bool isAlbum, const char* parent) {
      auto item = std::make_unique<CProjectItem>();
      item->name = name;
      item->isAlbum = isAlbum;
      item->parentPath = parent;
      fresh.items.push_back(std::move(item));
    };
    add("a.jpg", false, "/");
    if (c.withAlbum) {
      add("Urlaub", true, "/");
      add("b.jpg", false, "/Urlaub");
    }
    add("c.jpg", false, "/");
    std::size_t before = fresh.items.size();

    // WouldClearItems only predicts; the tree must still be the same size after the call.
    EXPECT_EQ(fresh.WouldClearItems(3001), c.cleared) << c.name;
    EXPECT_EQ(fresh.items.size(), before) << c.name;
    fresh.ApplyTemplate(3001);
    EXPECT_EQ(fresh.items.empty(), c.cleared) << c.name;
    if (!c.cleared) {
      EXPECT_EQ(fresh.items.size(), before) << c.name;
    }
    // Only the newest action is inspected, after checking that the list isn't empty, and a cleared
    // tree must end with RefreshAlbumViews.
    bool refreshed = !actions.Actions().empty() && actions.Actions().back() == "RefreshAlbumViews";
    EXPECT_EQ(refreshed, c.cleared) << c.name;
    EXPECT_EQ(fresh.albumsAllowed, c.subAfter) << c.name;
  }
}

// Group numbers and 0 are not runnable, while numbers inside a family are, up to 1999 or 5999 at a
// family's top.
TEST_F(TemplateConfig, RunnableProjectTypes) {
  struct Case {
    std::int32_t type;
    bool runnable;
  };
  const Case cases[] = {{0, false},    {1000, false}, {2000, false}, {3000, false},
                        {4000, false}, {5000, false}, {6000, false}, {7000, false},
                        {1001, true},  {1999, true},  {2001, true},  {2003, true},
                        {3001, true},  {4001, true},  {5999, true},  {7001, true}};
  for (const Case& c : cases) EXPECT_EQ(IsRunnableProjectType(c.type), c.runnable) << c.type;
}

// SelectProjectType always stores the type and sets the size rules text from its family.
// sizeRulesFamily holds the family's base number (4999 gives 4000), except for own pages and
// batch, which keep the type itself (2002, 3001). Groups and numbers outside a family, like 4000
// and 2004, get kNoTemplateRulesText and 0.
TEST_F(TemplateConfig, ChoosingATypeSetsTheRulesText) {
  struct Case {
    std::int32_t type;
    std::string_view rules;
    std::int32_t family;
  };
  const Case cases[] = {
      {1001,
       "Webalbum: Bildgrösse A ist fest vorgegeben, Bildgrösse B ist frei definierbar, "
       "Bild C ist nicht verfügbar",
       1000},
      {2002,
       "Eigene Vorlage: Bildgrössen A und B sind frei definierbar, Bild C ist nicht "
       "verfügbar",
       2002},
      {3001, "Serienkonvertierung von Dateien: Bildgrössen A, B und C sind frei definierbar", 3001},
      {4999,
       "Diashow: Bildgrösse A ist fest vorgegeben, Bildgrösse B ist frei definierbar, "
       "Bild C ist nicht verfügbar",
       4000},
      {5001,
       "Diashow mit JAVA-Funktionen: Bildgrösse A ist fest vorgegeben, Bildgrösse B ist "
       "frei definierbar, Bild C ist nicht verfügbar",
       5000},
      {6001,
       "Diashow mit Vorschau: Bildgrössen A und B sind fest vorgegeben, Bildgrösse C ist "
       "frei definierbar",
       6000},
      {7001,
       "Webalbum mit Diashow: Bildgrössen A und B sind fest vorgegeben, Bildgrösse C ist "
       "frei definierbar",
       7000},
      {4000, kNoTemplateRulesText, 0},
      {2004, kNoTemplateRulesText, 0},
  };
  for (const Case& c : cases) {
    project.SelectProjectType(c.type);
    EXPECT_EQ(project.projectType, c.type);
    EXPECT_EQ(project.imageSettings.sizeRulesText, c.rules) << c.type;
    EXPECT_EQ(project.imageSettings.sizeRulesFamily, c.family) << c.type;
  }
}

TEST_F(TemplateConfig, ScriptLockFollowsTheType) {
  struct Case {
    std::int32_t type;
    bool unlocked;
  };
  const Case cases[] = {{2003, false}, {5001, false}, {5999, false}, {2001, true},
                        {2002, true},  {1001, true},  {4001, true},  {6001, true}};
  // A project type never touches the user's choice where it may be made.
  for (const Case& c : cases) {
    // The option is set to true before each choice, so a locking type (2003, or 5001 to 5999 here)
    // is seen to switch it off and an unlocking one to keep it.
    project.projectSettings.noJavaScript = true;
    project.SelectProjectType(c.type);
    EXPECT_EQ(project.projectSettings.noJavaScript, c.unlocked) << c.type;
    EXPECT_EQ(project.projectSettings.noJavaScriptEnabled, c.unlocked) << c.type;
  }
}

// Choosing 0 stores the type but reads no file, so the template name, the edited settings and the
// row locks of 1001 stay.
TEST_F(TemplateConfig, ChoosingTheRootAppliesNothing) {
  WriteConfig("1001.config", Template("Galerie", 1001, "[FOLDER]\nSUB=1\n[IMAGE]\nENABLEA=1\n"));
  project.SelectProjectType(1001);
  project.projectSettings.slideDuration = 8000;
  project.projectSettings.noJavaScript = true;
  project.SelectProjectType(0);
  EXPECT_EQ(project.projectType, 0);
  EXPECT_EQ(project.templateName, "Galerie");
  EXPECT_EQ(project.projectSettings.slideDuration, 8000);
  EXPECT_TRUE(project.projectSettings.noJavaScript);
  EXPECT_TRUE(project.imageSettings.rowA.listEnabled);
}

// After a type is chosen, a row that follows its width unlocks its size edits only under the user
// preset, that is when both sizes are non-zero. Its list lock stays as ENABLEA, ENABLEB or ENABLEC
// set it.
TEST_F(TemplateConfig, SizeRowsAfterChoosingAType) {
  struct Case {
    std::int32_t type;
    std::string image;
    SizeRow row;
    int presetIndex;
    bool listEnabled;
    bool editsEnabled;
  };
  const Case cases[] = {
      // Own pages and the batch conversion: row A follows its width.
      {3001, "ENABLEA=1\n", SizeRow::A, kPresetNoImage, true, false},
      {3001, "ENABLEA=1\nSIZEAX=640\nSIZEAY=480\n", SizeRow::A, kPresetUser, true, true},
      {2001, "ENABLEA=0\nSIZEAX=640\nSIZEAY=480\n", SizeRow::A, kPresetUser, false, true},
      // Other types keep row A as the template set it.
      {1001, "ENABLEA=1\n", SizeRow::A, kPresetNoImage, true, true},
      // Row B follows its width except for the types with a fixed size B.
      {1001, "ENABLEB=1\n", SizeRow::B, kPresetNoImage, true, false},
      {7001, "ENABLEB=1\n", SizeRow::B, kPresetNoImage, true, true},
      {6001, "ENABLEB=1\n", SizeRow::B, kPresetNoImage, true, true},
      {4001, "ENABLEB=1\nSIZEBX=9999\nSIZEBY=9999\n", SizeRow::B, kPresetUser, true, true},
      // Row C always follows its width.
      {7001, "ENABLEC=1\n", SizeRow::C, kPresetNoImage, true, false},
      {7001, "ENABLEC=1\nSIZECX=320\nSIZECY=240\n", SizeRow::C, kPresetUser, true, true},
  };
  for (const Case& c : cases) {
    // Each case writes the file named after its type, replacing any file left there by an earlier
    // case.
    WriteConfig(std::to_string(c.type) + ".config",
                Template("Vorlage", c.type, "[IMAGE]\n" + c.image));
    project.SelectProjectType(c.type);
    // RowState returns a reference to the chosen row's state inside imageSettings.
    const SizeRowState& row = RowState(project.imageSettings, c.row);
    std::string label = std::to_string(c.type) + " " + c.image;
    EXPECT_EQ(row.presetIndex, c.presetIndex) << label;
    EXPECT_EQ(row.listEnabled, c.listEnabled) << label;
    EXPECT_EQ(row.widthEnabled, c.editsEnabled) << label;
    EXPECT_EQ(row.heightEnabled, c.editsEnabled) << label;
  }
}

// Choosing a group after a template resets to the locked defaults of a missing file, unlike
// choosing type 0.
TEST_F(TemplateConfig, ChoosingAGroupNodeLocksTheSettings) {
  WriteConfig("1001.config", Template("Galerie", 1001, "[IMAGE]\nENABLEA=1\nENABLEFORMAT=1\n"));
  project.SelectProjectType(1001);
  project.SelectProjectType(4000);
  EXPECT_EQ(project.projectType, 4000);
  EXPECT_FALSE(project.imageSettings.rowA.listEnabled);
  EXPECT_FALSE(project.imageSettings.formatEnabled);
  EXPECT_EQ(project.templateName, "n/a");
  EXPECT_FALSE(IsRunnableProjectType(project.projectType));
}

// A default-built project must match ApplyTemplate(0), which finds no 0.config in the empty
// folder.
TEST_F(TemplateConfig, FreshProjectShowsWhatTypeZeroShows) {
  CProject applied;
  applied.configFolder = project.configFolder;
  applied.ApplyTemplate(0);
  const ImageSettingsValues& a = applied.imageSettings;
  const ImageSettingsValues& f = project.imageSettings;
  for (SizeRow row : {SizeRow::A, SizeRow::B, SizeRow::C}) {
    EXPECT_EQ(RowState(a, row).presetIndex, RowState(f, row).presetIndex);
    EXPECT_EQ(RowState(a, row).listEnabled, RowState(f, row).listEnabled);
    EXPECT_EQ(RowState(a, row).widthEnabled, RowState(f, row).widthEnabled);
  }
  EXPECT_EQ(a.formatEnabled, f.formatEnabled);
  const ProjectSettingsValues& ap = applied.projectSettings;
  const ProjectSettingsValues& fp = project.projectSettings;
  EXPECT_EQ(ap.columns, fp.columns);
  EXPECT_EQ(ap.columnsRowsEnabled, fp.columnsRowsEnabled);
  EXPECT_EQ(ap.slideshowOptionsEnabled, fp.slideshowOptionsEnabled);
  EXPECT_EQ(ap.textColorEnabled, fp.textColorEnabled);
  EXPECT_EQ(ap.textColor, fp.textColor);
  EXPECT_EQ(ap.slideDuration, fp.slideDuration);
}

// Own pages stop at 2003 and batch at 3001, while 1999, 5999 and 7999 still belong to their
// families. Base numbers, 8001 and negative numbers belong to none.
TEST(ProjectFamilies, EveryNumberBelongsToOneFamily) {
  const struct {
    std::int32_t type;
    ProjectFamily family;
  } cases[] = {
      {0, ProjectFamily::None},          {1000, ProjectFamily::None},
      {1001, ProjectFamily::WebAlbum},   {1999, ProjectFamily::WebAlbum},
      {2000, ProjectFamily::None},       {2001, ProjectFamily::OwnPage},
      {2003, ProjectFamily::OwnPage},    {2004, ProjectFamily::None},
      {2999, ProjectFamily::None},       {3001, ProjectFamily::Batch},
      {3002, ProjectFamily::None},       {4001, ProjectFamily::HtmlSlideshow},
      {5999, ProjectFamily::ScriptSlideshow}, {6001, ProjectFamily::PreviewSlideshow},
      {7999, ProjectFamily::WebAlbumWithSlideshow}, {8001, ProjectFamily::None},
      {-1001, ProjectFamily::None},
  };
  for (const auto& c : cases) EXPECT_EQ(FamilyOf(c.type), c.family) << c.type;
}

// WouldClearItems(0) is false even though type 0 has no SUB, and SelectProjectType(0) leaves the
// album in place.
TEST_F(TemplateConfig, ChoosingTheRootNeverAsksToClearTheTree) {
  WriteConfig("1001.config", Template("Mit Alben", 1001, "[FOLDER]\nSUB=1\n"));
  project.ApplyTemplate(1001);
  auto album = std::make_unique<CProjectItem>();
  album->name = "Urlaub";
  album->isAlbum = true;
  album->parentPath = "/";
  project.items.push_back(std::move(album));
  EXPECT_FALSE(project.WouldClearItems(0));
  EXPECT_TRUE(project.WouldClearItems(4000));  // a group has no file, so no SUB
  project.SelectProjectType(0);
  EXPECT_EQ(project.items.size(), 1u);
}

TEST_F(TemplateConfig, OwnPageTypesRaiseTheOutputPagesWarning) {
  const struct {
    std::int32_t type;
    bool warned;
  } cases[] = {{2001, true}, {2003, true}, {2000, false}, {3001, false}, {1001, false}};
  // The fixture's recorder keeps every earlier case's actions, so only the newest one is checked.
  // Each choice ends with ShowWarning: with kOwnPageWarning for 2001 and 2003, and with empty text
  // for the other types.
  for (const auto& c : cases) {
    project.SelectProjectType(c.type);
    ASSERT_FALSE(window.Actions().empty()) << c.type;
    const std::string expected = c.warned ? "ShowWarning(" + std::string(kOwnPageWarning) + ")" : "ShowWarning()";
    EXPECT_EQ(window.Actions().back(), expected) << c.type;
  }
}

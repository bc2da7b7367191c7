// The control set catalogue: reading the ".config" files, the entry texts,
// folder names and addresses, and the preview with its transparent magenta.
#include "pages/control_sets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

void WriteConfig(const std::string& path, const std::string& body) { WriteBytes(path, "[CTRL]\r\n" + body); }

TEST(ControlSets, ReadsEveryConfigFileInNameOrder) {
  TempDir ctrl;
  WriteConfig(ctrl / "b.config", "DE=Blau rund\r\nID=102\r\nSIZEX=24\r\nSIZEY=20\r\n");
  WriteConfig(ctrl / "A.CONFIG", "DE=Grau\r\nID=101\r\nSIZEX=32\r\nSIZEY=16\r\n");
  WriteBytes(ctrl / "readme.txt", "[CTRL]\r\nID=7\r\n");
  WriteBytes(ctrl / "c.config.bak", "[CTRL]\r\nID=8\r\n");
  std::filesystem::create_directory(ctrl / "folder.config");

  const std::vector<ControlSet> catalogue = ReadControlSetCatalogue(ctrl.path());

  ASSERT_EQ(catalogue.size(), 2u);
  EXPECT_EQ(catalogue[0].name, "Grau");
  EXPECT_EQ(catalogue[0].number, 101);
  EXPECT_EQ(catalogue[0].width, 32);
  EXPECT_EQ(catalogue[0].height, 16);
  EXPECT_EQ(catalogue[0].text,
            "Name: Grau\nDimension: 32 * 16\nFormat: Graphics Interchange Format (*.gif)");
  EXPECT_EQ(catalogue[0].previewPath, ctrl.path() + "0101/_gvr.bmp");
  EXPECT_EQ(catalogue[1].name, "Blau rund");
  EXPECT_EQ(catalogue[1].number, 102);
  EXPECT_EQ(catalogue[1].text,
            "Name: Blau rund\nDimension: 24 * 20\nFormat: Graphics Interchange Format (*.gif)");
}

TEST(ControlSets, ConfigWithoutKeysGivesTheDefaults) {
  TempDir ctrl;
  WriteBytes(ctrl / "empty.config", "");
  std::vector<ControlSet> catalogue;
  AddControlSet(catalogue, ctrl.path(), ctrl / "empty.config");
  ASSERT_EQ(catalogue.size(), 1u);
  EXPECT_EQ(catalogue[0].name, "n/a");
  EXPECT_EQ(catalogue[0].number, 0);
  EXPECT_EQ(catalogue[0].text,
            "Name: n/a\nDimension: 0 * 0\nFormat: Graphics Interchange Format (*.gif)");
  EXPECT_EQ(catalogue[0].previewPath, ctrl.path() + "0000/_gvr.bmp");
}

TEST(ControlSets, MissingFolderGivesAnEmptyCatalogue) {
  TempDir base;
  EXPECT_TRUE(ReadControlSetCatalogue(base / "no-such-folder/").empty());
}

TEST(ControlSets, SameNumberTwiceGivesTwoEntriesForOneSet) {
  TempDir ctrl;
  WriteConfig(ctrl / "a.config", "DE=Erste\r\nID=105\r\n");
  WriteConfig(ctrl / "b.config", "DE=Zweite\r\nID=105\r\n");
  const std::vector<ControlSet> catalogue = ReadControlSetCatalogue(ctrl.path());
  ASSERT_EQ(catalogue.size(), 2u);
  EXPECT_EQ(catalogue[0].number, catalogue[1].number);
  ASSERT_NE(FindControlSet(catalogue, 105), nullptr);
  EXPECT_EQ(FindControlSet(catalogue, 105)->name, "Erste");
  EXPECT_EQ(FindControlSet(catalogue, 106), nullptr);
}

TEST(ControlSets, FolderNamesAndAddresses) {
  const struct {
    std::int32_t number;
    const char* folder;
  } cases[] = {{101, "0101"}, {0, "0000"}, {7, "0007"}, {2003, "2003"}, {12345, "12345"}, {-5, "-0005"}};
  for (const auto& c : cases) EXPECT_EQ(ControlSetFolderName(c.number), c.folder) << c.number;
  EXPECT_EQ(ControlSetUrl("images", 101), "images/_ctrl_0101/");
  EXPECT_EQ(ControlSetUrl("bilder", 2), "bilder/_ctrl_0002/");
}

TEST(ControlSets, PreviewMakesMagentaTransparent) {
  testing_support::EnsureFreeImage();
  TempDir ctrl;
  std::filesystem::create_directory(ctrl / "0101");
  Bitmap picture(FreeImage_Allocate(4, 2, 24));
  ASSERT_TRUE(picture);
  RGBQUAD magenta{};
  magenta.rgbRed = 255;
  magenta.rgbBlue = 255;
  RGBQUAD grey{};
  grey.rgbRed = grey.rgbGreen = grey.rgbBlue = 128;
  for (unsigned x = 0; x < 4; ++x) {
    FreeImage_SetPixelColor(picture.get(), x, 0, x % 2 == 0 ? &magenta : &grey);
    FreeImage_SetPixelColor(picture.get(), x, 1, &grey);
  }
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, picture.get(), (ctrl / "0101/_gvr.bmp").c_str(), BMP_DEFAULT));
  WriteConfig(ctrl / "set.config", "DE=Set\r\nID=101\r\n");

  const std::vector<ControlSet> catalogue = ReadControlSetCatalogue(ctrl.path());
  ASSERT_EQ(catalogue.size(), 1u);
  Bitmap preview = LoadControlSetPreview(catalogue[0]);
  ASSERT_TRUE(preview);
  EXPECT_EQ(FreeImage_GetBPP(preview.get()), 32u);
  ASSERT_EQ(FreeImage_GetWidth(preview.get()), 4u);
  for (unsigned x = 0; x < 4; ++x) {
    RGBQUAD pixel{};
    ASSERT_TRUE(FreeImage_GetPixelColor(preview.get(), x, 0, &pixel));
    EXPECT_EQ(pixel.rgbReserved, x % 2 == 0 ? 0 : 255) << x;
    ASSERT_TRUE(FreeImage_GetPixelColor(preview.get(), x, 1, &pixel));
    EXPECT_EQ(pixel.rgbReserved, 255) << x;
    EXPECT_EQ(pixel.rgbGreen, 128) << x;
  }
}

TEST(ControlSets, PreviewThatCannotBeLoadedIsNull) {
  testing_support::EnsureFreeImage();
  TempDir ctrl;
  ControlSet set;
  set.previewPath = ctrl / "0101/_gvr.bmp";
  EXPECT_FALSE(LoadControlSetPreview(set));
  std::filesystem::create_directory(ctrl / "0101");
  WriteBytes(set.previewPath, "not a bitmap");
  EXPECT_FALSE(LoadControlSetPreview(set));
}

// Every set the program ships has a preview and each button the own pages use.
TEST(ControlSets, ShippedSetsAreComplete) {
  testing_support::EnsureFreeImage();
  const std::string ctrl = std::string(GALVORA_SOURCE_DIR) + "/resources/CTRL/";
  const std::vector<ControlSet> catalogue = ReadControlSetCatalogue(ctrl);
  ASSERT_FALSE(catalogue.empty());
  EXPECT_NE(FindControlSet(catalogue, kDefaultControlSet), nullptr);
  for (const ControlSet& set : catalogue) {
    SCOPED_TRACE(set.text);
    EXPECT_NE(set.name, "n/a");
    EXPECT_GT(set.width, 0);
    EXPECT_GT(set.height, 0);
    EXPECT_TRUE(LoadControlSetPreview(set));
    for (const char* button : {"home.gif", "first.gif", "rev.gif", "for.gif", "last.gif", "up.gif",
                               "pause.gif", "back.gif", "next.gif"}) {
      EXPECT_TRUE(std::filesystem::is_regular_file(ctrl + ControlSetFolderName(set.number) + "/" + button))
          << button;
    }
  }
}

}  // namespace

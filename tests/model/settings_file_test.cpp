/*
 * Checks how a project writes its metadata defaults and project folder to an INI-style settings
 * file and reads them back. Each test works in its own temporary folder. The fixture points
 * dataFolder and iniPath into that folder and sets "/default/" as the project folder, so a value
 * read from the file can be told apart from the starting one. Writes go through
 * SaveMetadataDefaults and SaveProjectFolder, and reads go through ReadSettingsFile.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/project.h"
#include "platform/profile.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    project_.dataFolder = dir_.path();
    project_.iniPath = dir_ / "config.ini";
    project_.projectFolder = "/default/";
  }
  TempDir dir_;
  CProject project_;
};

TEST_F(SettingsFile, SavedDefaultsAreReadAtTheNextStart) {
  project_.iptcTitle = "Hochzeit";
  project_.iptcAuthor = "Jürgen";
  project_.iptcCaption = "Feier";
  project_.iptcCopyright = "© Jürgen";
  project_.jpegComment = "Kommentar";
  ASSERT_TRUE(project_.SaveMetadataDefaults());
  ASSERT_TRUE(project_.SaveProjectFolder("/home/u/Web"));

  // A second project given only the same iniPath stands for the next start: whatever it holds
  // after ReadSettingsFile came from the file.
  CProject next;
  next.iniPath = project_.iniPath;
  next.ReadSettingsFile();
  EXPECT_EQ(next.iptcTitle, "Hochzeit");
  EXPECT_EQ(next.iptcAuthor, "Jürgen");
  EXPECT_EQ(next.iptcCaption, "Feier");
  EXPECT_EQ(next.iptcCopyright, "© Jürgen");
  EXPECT_EQ(next.jpegComment, "Kommentar");
  EXPECT_EQ(next.projectFolder, "/home/u/Web/");  // "/" appended when missing
}

// A PROJECT value made only of spaces trims to nothing and is ignored, so the folder set in SetUp
// survives.
TEST_F(SettingsFile, EmptyProjectFolderKeepsTheDefault) {
  WriteBytes(project_.iniPath, "[FOLDER]\nPROJECT=   \n");
  project_.ReadSettingsFile();
  EXPECT_EQ(project_.projectFolder, "/default/");
}

TEST_F(SettingsFile, DamagedFileIsReadAndRewrittenWithoutLosingLines) {
  // The explicit length keeps the embedded zero byte inside the string. The text also repeats
  // [IPTC] TITLE, and the test expects the first one read to win.
  const std::string damaged = std::string("\xff\xfe\x00garbage\n[IPTC]\nTITLE=t\n[IPTC]\nTITLE=second\n", 41) +
                              "no equals sign\n[FOLDER]\nPROJECT=/p";
  WriteBytes(project_.iniPath, damaged);
  project_.ReadSettingsFile();
  EXPECT_EQ(project_.iptcTitle, "t");
  EXPECT_EQ(project_.projectFolder, "/p/");

  ASSERT_TRUE(project_.SaveProjectFolder("/q/"));
  // Only the PROJECT value changes on rewrite. The expected bytes are the damaged text minus its
  // last two characters "/p", plus "/q/", so every other line is kept and no final newline is
  // added.
  EXPECT_EQ(ReadBytes(project_.iniPath), damaged.substr(0, damaged.size() - 2) + "/q/");
}

TEST_F(SettingsFile, NewProjectEmptiesTheTreeAndProposesANewName) {
  project_.AddAlbum("/", "Urlaub");
  project_.createPage.projectName = "alt";
  project_.imageSettings.watermarkFile = "/w.png";
  project_.projectType = 1001;

  project_.NewProject();

  EXPECT_TRUE(project_.items.empty());
  EXPECT_EQ(project_.createPage.projectFolder, "/default/");
  ASSERT_EQ(project_.createPage.projectName.size(), 14u);
  EXPECT_EQ(project_.createPage.projectName.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(project_.createPage.projectName.substr(0, 2), "20");
  EXPECT_EQ(project_.imageSettings.watermarkFile, "");
  EXPECT_EQ(project_.projectType, 1001);  // the template stays
}

}  // namespace

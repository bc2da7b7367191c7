/*
 * Checks how a project finds its program folder from the executable path, and how it builds its
 * resource, project and data folders from that and from the user's HOME and XDG settings. The
 * Startup fixture redirects both variables for each test, so InitialiseFolders reads and creates
 * only inside a temporary folder. The settings file found there is read in the same call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "model/project.h"
#include "platform/program_path.h"
#include "support/test_support.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Points HOME and XDG_CONFIG_HOME at a fresh folder for one test.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  }
  TempDir home_;
};

// The name match ignores case but nothing else. A suffix, an extension or a bare name with no
// folder gives an empty result. The folder comes back as found, quotes and spaces included, with
// its trailing slash.
TEST(ProgramName, OnlyTheProgramsOwnNameIsAccepted) {
  const std::tuple<const char*, const char*> cases[] = {
      {"/opt/Galvora/galvora", "/opt/Galvora/"},
      {"/opt/Galvora/GALVORA", "/opt/Galvora/"},
      {"/home/u/My \"Apps\"/galvora", "/home/u/My \"Apps\"/"},
      {"/opt/galvora/galvora2", ""},
      {"/opt/galvora/galvora.exe", ""},
      {"galvora", ""}};
  for (const auto& [path, folder] : cases)
    EXPECT_EQ(platform::ProgramFolderIfNamed(path, CProject::kProgramName), folder) << path;
}

TEST(ProgramName, ExecutablePathIsAbsolute) {
  const std::string path = platform::ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
}

// appFolder gains a trailing slash and the three resource folders hang below it. The data folder
// is created at once.
TEST_F(Startup, FoldersAreBuiltFromTheProgramAndUserFolders) {
  CProject project;
  project.InitialiseFolders("/opt/Galvora");
  EXPECT_EQ(project.appFolder, "/opt/Galvora/");
  EXPECT_EQ(project.configFolder, "/opt/Galvora/resources/CONFIG/");
  EXPECT_EQ(project.draftsFolder, "/opt/Galvora/resources/DRAFTS/");
  EXPECT_EQ(project.ctrlFolder, "/opt/Galvora/resources/CTRL/");
  EXPECT_EQ(project.projectFolder, home_ / "Documents/Ostrel Galvora/");
  EXPECT_EQ(project.dataFolder, home_ / "config/Ostrel/Galvora/");
  EXPECT_EQ(project.iniPath, home_ / "config/Ostrel/Galvora/config.ini");
  EXPECT_FALSE(std::filesystem::exists(project.projectFolder)) << "made by the first run that writes there";
  EXPECT_TRUE(std::filesystem::is_directory(project.dataFolder));
  EXPECT_EQ(project.createPage.projectFolder, project.projectFolder);
  EXPECT_EQ(project.createPage.projectName.size(), 14u);
}

TEST_F(Startup, DocumentsFolderComesFromUserDirs) {
  std::filesystem::create_directories(home_ / "config");
  // The comment line is skipped, and $HOME inside the quoted value is replaced by the home folder.
  WriteBytes(home_ / "config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  CProject project;
  project.InitialiseFolders("/opt/g/");
  EXPECT_EQ(project.projectFolder, home_ / "Dokumente/Ostrel Galvora/");
}

TEST_F(Startup, SettingsFileGivesProjectFolderAndMetadataDefaults) {
  std::filesystem::create_directories(home_ / "config/Ostrel/Galvora");
  // CRLF line ends and the spaces around the PROJECT value are stripped, and the trailing slash is
  // added. The last line is read even without a final newline.
  WriteBytes(home_ / "config/Ostrel/Galvora/config.ini",
             "[FOLDER]\r\nPROJECT=  /srv/fotos  \r\n[IPTC]\r\nTITLE=Titel\r\nAUTHOR=Anna Müller\r\n"
             "CAPTION=Bild\r\nCOPYRIGHT=(c) 2026\r\nJPEGCOMMENT=Kommentar");
  CProject project;
  project.InitialiseFolders("/opt/g/");
  EXPECT_EQ(project.projectFolder, "/srv/fotos/");
  EXPECT_EQ(project.iptcTitle, "Titel");
  EXPECT_EQ(project.iptcAuthor, "Anna Müller");
  EXPECT_EQ(project.iptcCaption, "Bild");
  EXPECT_EQ(project.iptcCopyright, "(c) 2026");
  EXPECT_EQ(project.jpegComment, "Kommentar");
}

TEST_F(Startup, UnwritableDataFolderLeavesDefaults) {
  // The configuration folder is a file: nothing can be created below it.
  WriteBytes(home_ / "config", "not a folder");
  CProject project;
  project.InitialiseFolders("/opt/g/");
  // Paths are still computed although the folder can't be made, and a later save reports failure.
  EXPECT_EQ(project.iniPath, home_ / "config/Ostrel/Galvora/config.ini");
  EXPECT_EQ(project.projectFolder, home_ / "Documents/Ostrel Galvora/");
  EXPECT_EQ(project.iptcTitle, "");
  EXPECT_FALSE(project.SaveMetadataDefaults());
}

}  // namespace

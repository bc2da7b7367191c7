/*
 * Drives StartProgram from a test through a front end that records messages and main-window runs
 * instead of showing anything. SetUp points HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR into
 * temporary folders, so the settings file and the single-instance lock land there and not in the
 * user's home. The cases cover an executable with the wrong name, the program folder handed to the
 * main window, a second copy while the lock is held, and a settings path that is not a regular
 * file.
 */
#include "model/program_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "model/project.h"
#include "platform/single_instance.h"
#include "support/test_support.h"

namespace {

// Records every message as "caption: text", and for each main-window run counts it and keeps the
// project's appFolder.
class RecordingFrontEnd : public StartupFrontEnd {
 public:
  void ShowInformation(std::string_view caption, std::string_view text) override {
    messages.push_back(std::string(caption) + ": " + std::string(text));
  }
  void RunMainWindow(CProject& project) override {
    ++windowsRun;
    appFolder = project.appFolder;
    // The image library is ready while the window runs.
    testing_support::MakePicture(4, 4);
  }
  std::vector<std::string> messages;
  int windowsRun = 0;
  std::string appFolder;
};

class ProgramStart : public ::testing::Test {
 protected:
  // These variables are set before each test, so each start of the program uses its own config and
  // runtime folders.
  void SetUp() override {
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  }
  testing_support::TempDir home_;
  testing_support::TempDir runtime_;
};

TEST_F(ProgramStart, AnotherNameEndsAtOnceWithMinusOne) {
  CProject project;
  RecordingFrontEnd frontEnd;
  // "galvora-old" is not accepted as the program's name: the start ends with kWrongProgramNameExit
  // before any message, window or appFolder.
  EXPECT_EQ(StartProgram(project, "/opt/Galvora/galvora-old", frontEnd), kWrongProgramNameExit);
  EXPECT_EQ(frontEnd.windowsRun, 0);
  EXPECT_TRUE(frontEnd.messages.empty());
  EXPECT_EQ(project.appFolder, "");
}

TEST_F(ProgramStart, RunsTheMainWindowWithTheProgramFolderInItsCase) {
  CProject project;
  RecordingFrontEnd frontEnd;
  // "GALVORA" in upper case is accepted, and appFolder is the executable's folder with a trailing
  // slash, its blank and case kept.
  EXPECT_EQ(StartProgram(project, "/opt/My Apps/GALVORA", frontEnd), 0);
  EXPECT_EQ(frontEnd.windowsRun, 1);
  EXPECT_EQ(frontEnd.appFolder, "/opt/My Apps/");
}

TEST_F(ProgramStart, SecondCopyTellsTheUserAndLeavesTheFirstAlone) {
  // The test takes the lock under the same name first, so the start sees a running copy, shows one
  // message, runs no window and still returns 0.
  auto first = platform::SingleInstanceLock::Acquire(std::string(kSingleInstanceName));
  ASSERT_TRUE(first);
  CProject project;
  RecordingFrontEnd frontEnd;
  EXPECT_EQ(StartProgram(project, "/opt/g/galvora", frontEnd), 0);
  EXPECT_EQ(frontEnd.windowsRun, 0);
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0], "Galvora: The program \"Ostrel Galvora\" is already running.");
}

TEST_F(ProgramStart, ASettingsFileThatIsNoFileIsSaidOnceAndTheWindowStillRuns) {
  const std::string folder = home_ / "config/Ostrel/Galvora";
  std::filesystem::create_directories(folder);
  // A FIFO at the settings path is not a regular file: it is reported once, the defaults are used
  // and the window runs anyway.
  ASSERT_EQ(::mkfifo((folder + "/config.ini").c_str(), 0600), 0);
  CProject project;
  RecordingFrontEnd frontEnd;
  EXPECT_EQ(StartProgram(project, "/opt/g/galvora", frontEnd), 0);
  EXPECT_EQ(frontEnd.windowsRun, 1);
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0],
            "Galvora: " + folder + "/config.ini: not read, it is not a regular file; the defaults apply");
}

}  // namespace

// galvora-cli run as a user runs it: real templates, real pictures, real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "imaging/bitmap.h"
#include "support/output_tree.h"
#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace fs = std::filesystem;
using cli_testing::kCli;
using cli_testing::Result;
using testing_support::OutputTree;
using testing_support::ReadBytes;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::WriteBytes;
using testing_support::WritePicture;

namespace {

class Cli : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directories(dir_ / "photos/Urlaub/Tag 1");
    WritePicture(dir_ / "photos/a.jpg", 640, 480);
    WritePicture(dir_ / "photos/Urlaub/b.jpg", 480, 640);
    WritePicture(dir_ / "photos/Urlaub/Tag 1/c.png", 300, 200);
  }

  // A path under the out folder that the tests pass as --project-folder; with no name it is the
  // folder itself, whose absence shows that nothing was written.
  std::string Out(const std::string& name = "") const { return dir_ / ("out/" + name); }
};

TEST_F(Cli, BatchConversionToPngWithWatermark) {
  WritePicture(dir_ / "mark.png", 64, 32);
  const Result result = Run("--type 3001 --project-folder out --name batch --size-a 200x150 --format png "
                            "--watermark mark.png --watermark-position Unten-Rechts photos/a.jpg");
  ASSERT_EQ(result.status, 0) << result.output;
  // Numbering starts at gvra00000 and the extension follows --format.
  EXPECT_TRUE(fs::exists(Out("batch/images/gvra00000.png"))) << result.output;
  EXPECT_NE(result.output.find("Output folder: "), std::string::npos);
}

TEST_F(Cli, BatchConversionKeepsTheSourcesNamesOnRequest) {
  const Result result = Run("--type 3001 --project-folder out --name batch --size-a 200x150 --size-b 64x48 "
                            "--prefix-b klein_ --format png --keep-names --subfolders photos "
                            "--save-project batch.galvora");
  ASSERT_EQ(result.status, 0) << result.output;
  // With --keep-names each source keeps its stem, size B files get the klein_ prefix, and c.png
  // from the nested folder lands directly in images like the others.
  for (const char* file : {"a.png", "klein_a.png", "b.png", "klein_b.png", "c.png", "klein_c.png"}) {
    EXPECT_TRUE(fs::exists(Out("batch/images/") + file)) << file << "\n" << result.output;
  }
  // The template has no size B; the saved project's row shows the one given,
  // as "(Benutzer)", so that the window shows what a run makes.
  const std::string saved = ReadBytes(dir_ / "batch.galvora");
  EXPECT_NE(saved.find("\"presetB\": 1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"presetC\": 0"), std::string::npos) << saved;
}

TEST_F(Cli, WebAlbumWithNestedAlbums) {
  const Result result = Run("--type 1001 --project-folder out --name album --albums photos");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(fs::exists(Out("album/gvr00000.htm")));
  // With --albums the folder tree is kept: the third picture, c.png, becomes gvra00002.jpg inside
  // its album's folder.
  EXPECT_TRUE(fs::exists(Out("album/images/Urlaub/Tag 1/gvra00002.jpg"))) << result.output;
  EXPECT_NE(result.output.find("First page: "), std::string::npos);
}

TEST_F(Cli, WithoutATypeTheFirstWebAlbumIsMadeAndSaidSo) {
  const Result result = Run("--project-folder out --name album photos");
  ASSERT_EQ(result.status, 0) << result.output;
  // The notice is matched whole, newline included.
  EXPECT_NE(result.output.find("no --type given: making a web album with template 1001 (Klassisch hell)\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::exists(Out("album/gvr00000.htm")));
  // --version prints exactly the name and the version built in, nothing else.
  EXPECT_EQ(Run("--version").output, "galvora-cli " GALVORA_VERSION "\n");
}

// The default project folder is made only by a run that writes into it.
TEST_F(Cli, OnlyTheProjectFolderInUseIsCreated) {
  const std::string defaultFolder = home_ / "Documents/Ostrel Galvora";
  // A run with --project-folder must leave the default folder under the test's own HOME unmade;
  // the run without it must write there.
  ASSERT_EQ(Run("--type 3001 --project-folder out --name batch photos/a.jpg").status, 0);
  EXPECT_FALSE(fs::exists(defaultFolder));
  ASSERT_EQ(Run("--type 3001 --name batch photos/a.jpg").status, 0);
  EXPECT_TRUE(fs::exists(defaultFolder + "/batch/images/gvra00000.jpg"));
}

TEST_F(Cli, RefusedCallsWriteNothingAndExitWithTwo) {
  // own.html lacks the marker, so the --own-page case must be refused with a message naming it.
  WriteBytes(dir_ / "own.html", "<html><body>no marker</body></html>");
  const std::pair<const char*, const char*> cases[] = {
      {"--type 1001 --columns 5 photos", "--columns is locked by template 1001"},
      {"--type 1001 --quality 101 photos", "--quality must be between 25 and 100"},
      {"--type 4000 photos", "group"},
      {"--type 9999 photos", "no such template"},
      {"--type 1001 --frobnicate photos", "unknown option --frobnicate"},
      {"--type 1001", "no INPUT"},
      {"--type 1001 missing.jpg", "no such file or folder"},
      {"--type 4001 --albums photos", "has no albums"},
      {"--type 2001 photos", "--own-page"},
      {"--type 2001 --own-page own.html photos", "##GALVORA##"},
      {"--type 3001 --size-a none photos", "--size-a cannot be none"},
      {"--type 3001 --prefix-a ../x photos", "--prefix-a must not contain /"},
      {"--type 3001 --jobs 0 photos", "--jobs must be between 1 and 256"},
      {"--type 3001 --jobs many photos", "--jobs must be between 1 and 256"},
      {"--type 1001 --keep-names photos", "--keep-names is only for batch conversion"},
      {"--type 3001 --filter 11 photos", "--filter must be between 0 and 10"},
  };
  for (const auto& [arguments, message] : cases) {
    // --project-folder out is added to every case, so a call that ran instead of refusing would
    // create out and fail the last check.
    const Result result = Run(std::string(arguments) + " --project-folder out");
    EXPECT_EQ(result.status, 2) << arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(message), std::string::npos) << arguments << "\n" << result.output;
    // A refusal is a single line of output.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_FALSE(fs::exists(Out())) << arguments;
  }
}

TEST_F(Cli, OutputGoesToATimeStampedFolderByDefault) {
  const Result result = Run("--type 3001 --project-folder out --quiet photos/a.jpg");
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<std::string> names;
  // Without --name the run makes exactly one folder, whose name is a 14-character stamp.
  for (const auto& entry : fs::directory_iterator(Out())) names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].size(), 14u);
  EXPECT_TRUE(fs::exists(Out(names[0] + "/images/gvra00000.jpg")));
}

TEST_F(Cli, BadInputFileIsAWarningAndStatusOne) {
  // A file with no picture in it must cost only itself: a warning naming it, status 1, and the
  // other pictures still written.
  WriteBytes(dir_ / "photos/broken.jpg", "this is no picture");
  const Result result = Run("--type 1001 --project-folder out --name album --quiet photos");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("warning: "), std::string::npos);
  EXPECT_NE(result.output.find("broken.jpg"), std::string::npos);
  EXPECT_TRUE(fs::exists(Out("album/images/gvra00000.jpg")));
}

// Width and height of a written picture, read from its header.
std::pair<unsigned, unsigned> PictureSize(const std::string& path) {
  testing_support::EnsureFreeImage();
  const Bitmap picture(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
  // An unreadable file gives 0 by 0, so the comparison fails instead of the test crashing.
  if (!picture) return {0, 0};
  return {FreeImage_GetWidth(picture.get()), FreeImage_GetHeight(picture.get())};
}

TEST_F(Cli, PhoneOrientationIsTurnedUprightUnlessSwitchedOff) {
  int status = -1;
  // Needs exiftool on the PATH; Orientation 6 marks a.jpg as needing a quarter turn, so its
  // upright form is 480 by 640.
  const std::string tagged = RunCommand(
      "exiftool -q -overwrite_original -n -Orientation=6 " + ShellQuote(dir_ / "photos/a.jpg"), &status);
  ASSERT_EQ(status, 0) << tagged;
  const struct {
    std::string options;
    std::pair<unsigned, unsigned> size;
  } cases[] = {{"", {89, 120}}, {"--no-auto-orient", {160, 120}}};  // 480 x 640 fits as 89 x 120
  for (const auto& c : cases) {
    const Result result = Run("--type 3001 --project-folder out --name turn --size-a 160x120 " + c.options +
                              " photos/a.jpg");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(PictureSize(Out("turn/images/gvra00000.jpg")), c.size) << c.options;
  }
}

// Files that crash the PSD decoder cost their own pictures only, on any
// number of workers.
TEST_F(Cli, CrashingFilesAreWarningsAndTheRunGoesOn) {
  for (const char* name : {"psd-segv.psd", "psd-heap-abort.psd"}) {
    fs::copy_file(std::string(GALVORA_SOURCE_DIR "/tests/fixtures/hostile/") + name, dir_ / ("photos/" + std::string(name)));
  }
  // Runs once on one worker and once on three, each into its own folder (j1, j3); each run must
  // name both files in warnings, end with status 1 and still convert a.jpg.
  for (const char* jobs : {"1", "3"}) {
    const Result result = Run(std::string("--type 3001 --project-folder out --name j") + jobs + " --quiet --jobs " +
                              jobs + " photos");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("psd-segv"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("psd-heap-abort"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(Out(std::string("j") + jobs + "/images/gvra00000.jpg"))) << result.output;
  }
}

TEST_F(Cli, DryRunListsPlannedFilesAndWritesNothing) {
  const Result result = Run("--type 1001 --project-folder out --name plan --subfolders --dry-run photos");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("gvra00000.jpg"), std::string::npos) << result.output;
  // gvrb00002 is the size B name of the third picture, so the plan covers the nested folders.
  EXPECT_NE(result.output.find("gvrb00002.jpg"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(Cli, InterruptCancelsCleanlyWithoutHalfFiles) {
  fs::create_directories(dir_ / "many");
  // Forty large pictures keep the run busy long enough for the interrupt to arrive mid-run.
  for (int i = 0; i < 40; ++i) WritePicture(dir_ / ("many/p" + std::to_string(i) + ".jpg"), 1600, 1200);
  // The shell says its process id, then becomes galvora-cli under the same id.
  const std::string command = "cd " + ShellQuote(dir_.path()) + " && echo $$ && exec " + kCli +
                              " --type 3001 --project-folder out --name stop --size-a 1024x768 many 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  // Wait for the first converted picture, then press Ctrl-C once.
  char buffer[512];
  ASSERT_TRUE(fgets(buffer, sizeof buffer, pipe));
  const pid_t cli = static_cast<pid_t>(std::stol(buffer));
  // Lines are read until the first that mentions size A; the loop also stops at the end of the
  // output.
  while (fgets(buffer, sizeof buffer, pipe) && std::string(buffer).find("size A") == std::string::npos) {
  }
  kill(cli, SIGINT);
  std::string rest;
  while (fgets(buffer, sizeof buffer, pipe)) rest += buffer;
  const int status = pclose(pipe);
  // 130 is 128 plus SIGINT's number 2, the status of a run ended by Ctrl-C.
  EXPECT_EQ(WEXITSTATUS(status), 130) << rest;

  int written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Out("stop"))) {
    const std::string name = entry.path().filename().string();
    // No file with .part in its name may be left anywhere below the output, and fewer than all 40
    // pictures may be done.
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    if (entry.path().extension() == ".jpg") ++written;
  }
  EXPECT_LT(written, 40);
}

TEST_F(Cli, SavedProjectRebuildsTheSameOutputAndTakesOverrides) {
  const Result first = Run("--type 7001 --project-folder out --name album --albums --size-c 320x240 "
                           "--quality 90 --captions filename --iptc-author 'Jürgen' --save-project urlaub.galvora photos");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Project saved: urlaub.galvora"), std::string::npos);
  // The first output is moved aside, so the rebuild from the project writes a fresh album folder
  // to compare against.
  fs::rename(Out("album"), Out("first"));

  // From another folder: the project file holds everything, paths included.
  const Result again = Run("--project " + ShellQuote(dir_ / "urlaub.galvora"), home_.path());
  ASSERT_EQ(again.status, 0) << again.output;
  const auto expected = OutputTree(Out("first"));
  // More than ten entries keep an empty or near-empty tree from passing the comparison.
  EXPECT_GT(expected.size(), 10u);
  EXPECT_TRUE(OutputTree(Out("album")) == expected);

  // Relative to dir_ again; --dry-run keeps "other" from being made while --save-project still
  // writes the overridden settings.
  const Result changed = Run("--project urlaub.galvora --quality 50 --name other --dry-run --save-project changed.galvora");
  ASSERT_EQ(changed.status, 0) << changed.output;
  EXPECT_FALSE(fs::exists(Out("other")));
  const std::string saved = ReadBytes(dir_ / "changed.galvora");
  EXPECT_NE(saved.find("\"quality\": 50"), std::string::npos);
  EXPECT_NE(saved.find("\"projectName\": \"other\""), std::string::npos);
  // The caption of b.jpg, taken from its file name by --captions filename, survives the reload.
  EXPECT_NE(saved.find("\"caption\": \"b\""), std::string::npos) << saved;
}

TEST_F(Cli, RefusedProjectFilesWriteNothingAndExitWithTwo) {
  // A cut-off file, a newer format version, a folder with a project's name, and project type 1999,
  // which is refused unless --type replaces it.
  WriteBytes(dir_ / "cut.galvora", "{\"format\": \"Galvora-Projekt\", \"version\": 1, \"items\": [");
  WriteBytes(dir_ / "future.galvora", R"({"format": "Galvora-Projekt", "version": 2})");
  WriteBytes(dir_ / "gone.galvora", R"({"format": "Galvora-Projekt", "version": 1, "projectType": 1999,
      "items": [{"filePath": "photos/a.jpg"}]})");
  fs::create_directories(dir_ / "folder.galvora");
  const std::pair<const char*, const char*> cases[] = {
      {"--project cut.galvora", "ist beschädigt"},
      {"--project future.galvora", "Format 2"},
      {"--project folder.galvora", "ist ein Ordner"},
      {"--project gone.galvora", "Kein Projekt gewählt"},
      {"--project gone.galvora --type 1001 --columns 3", "--columns is locked by template 1001"},
  };
  for (const auto& [arguments, message] : cases) {
    // Here too a refused project file must leave out unmade.
    const Result result = Run(std::string(arguments) + " --project-folder out");
    EXPECT_EQ(result.status, 2) << arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(message), std::string::npos) << arguments << "\n" << result.output;
    EXPECT_FALSE(fs::exists(Out())) << arguments;
  }
  // Opened with a template given: builds, and says which picture is missing.
  fs::remove(dir_ / "photos/a.jpg");
  // With --type given the project builds; a.jpg was removed first, so the run warns of it with its
  // full path and ends with status 1.
  const Result missing = Run("--project gone.galvora --type 1001 --project-folder out --name m photos/Urlaub/b.jpg");
  EXPECT_EQ(missing.status, 1) << missing.output;
  EXPECT_NE(missing.output.find("warning: missing " + dir_.path() + "photos/a.jpg"), std::string::npos) << missing.output;
  EXPECT_TRUE(fs::exists(Out("m/gvr00000.htm")));
}

}  // namespace

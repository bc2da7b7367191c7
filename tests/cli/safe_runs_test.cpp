// galvora-cli where an attacker, a careless user or a small disk would hurt:
// folders and files named with markup, the project folder inside the picture
// folder, links that lead back into the walk, a second run on a folder being written, a full disk and a read-only
// one, metadata texts too long for a JPEG and a settings file that is no file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <sstream>

#include "model/output_marker.h"
#include "platform/folder_lock.h"
#include "support/output_tree.h"
#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace fs = std::filesystem;
using cli_testing::Result;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::WritePicture;

namespace {

// The lines of `text` that start with `start`.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// A small tmpfs mounted for one test, unmounted at its end; Mounted() is false
// where the test may not mount (not root, no capability).
class TmpfsMount {
 public:
  TmpfsMount(const std::string& path, const std::string& options) : path_(path) {
    fs::create_directories(path);
    int status = -1;
    RunCommand("mount -t tmpfs -o " + options + " tmpfs " + ShellQuote(path) + " 2>&1", &status);
    mounted_ = status == 0;
  }
  ~TmpfsMount() {
    if (mounted_) RunCommand("umount " + ShellQuote(path_));
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool Mounted() const { return mounted_; }
  bool Resize(const std::string& size) {
    int status = -1;
    RunCommand("mount -o remount,size=" + size + " " + ShellQuote(path_) + " 2>&1", &status);
    return status == 0;
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

class SafeRuns : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directories(dir_ / "photos/Urlaub");
    WritePicture(dir_ / "photos/a.jpg", 640, 480);
    WritePicture(dir_ / "photos/b.jpg", 480, 640);
    WritePicture(dir_ / "photos/Urlaub/c.jpg", 300, 200);
  }
};

TEST_F(SafeRuns, AProjectFolderInsideThePicturesIsNeverImported) {
  std::vector<std::string> summaries;
  for (int run = 0; run < 3; ++run) {
    const Result result = Run("--type 1001 --albums --project-folder photos/web --name album photos");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::string> lines = LinesStarting(result.output, "Output folder:");
    ASSERT_EQ(lines.size(), 1u) << result.output;
    std::string summary = result.output.substr(0, result.output.find("Output folder:"));
    summary = summary.substr(summary.rfind('\n', summary.size() - 2) + 1);
    summaries.push_back(summary);
  }
  EXPECT_EQ(summaries[1], summaries[0]);
  EXPECT_EQ(summaries[2], summaries[0]);
  EXPECT_FALSE(fs::exists(dir_ / "photos/web/album/images/web")) << "the earlier output came in as an album";
}

// A link to "/" or to a folder above the pictures leads back into the walk: it
// is not entered (the walk would cover the whole disk first), and since no
// picture is lost by that, the run still ends with status 0.
TEST_F(SafeRuns, LinksLeadingBackIntoTheWalkAreWarningsNotFailures) {
  fs::create_directory_symlink("/", dir_ / "photos/Urlaub/disk");
  fs::create_directory_symlink(dir_.path(), dir_ / "photos/up");
  const Result result = Run("--type 1001 --albums --project-folder out --name album photos");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const std::string link : {"photos/Urlaub/disk", "photos/up"}) {
    EXPECT_EQ(LinesStarting(result.output, "warning: " + link + ": not entered").size(), 1u)
        << link << "\n" << result.output;
  }
  EXPECT_TRUE(fs::exists(dir_ / "out/album/images/Urlaub/gvra00002.jpg")) << result.output;
}

TEST_F(SafeRuns, ASecondRunOnAFolderBeingWrittenIsRefusedAndWritesNothing) {
  const std::string folder = dir_ / "out/album";
  fs::create_directories(folder);
  {
    platform::FolderLock running;  // another run holds the folder
    ASSERT_EQ(running.TryLock(folder), platform::FolderLock::Result::Locked);
    const Result refused = Run("--type 1001 --project-folder out --name album photos");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("another run is writing the output folder out/album/"), std::string::npos)
        << refused.output;
    EXPECT_TRUE(fs::is_empty(folder));
  }
  const Result after = Run("--type 1001 --project-folder out --name album photos");
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_TRUE(fs::exists(folder + "/gvr00000.htm"));
}

TEST_F(SafeRuns, AFullOrReadOnlyDiskEndsTheRunWithOneErrorThatSaysWhy) {
  const struct {
    const char* options;
    const char* reason;
  } cases[] = {
      {"size=24k", "No space left on device"},
      {"size=1m,ro", "Read-only file system"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string disk = dir_ / ("disk-" + std::to_string(&c - cases));
    TmpfsMount mount(disk, c.options);
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): full and read-only disks not tried";
    const Result result = Run("--type 1001 --project-folder " + ShellQuote(disk) + " --name album photos");
    EXPECT_EQ(result.status, 1) << result.output;
    const std::vector<std::string> warnings = LinesStarting(result.output, "warning:");
    ASSERT_EQ(warnings.size(), 1u) << result.output;
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    EXPECT_TRUE(LinesStarting(result.output, "First page:").empty()) << result.output;
  }
}

// A disk that fills up in the middle of a run: whatever is on it then is
// known to the build manifest, and once there is room the next run completes
// the site as a full run would write it.
TEST_F(SafeRuns, ADiskFullInTheMiddleLeavesTheManifestMatchingTheDisk) {
  const std::string options = " --name album --size-b original photos";
  ASSERT_EQ(Run("--type 1001 --albums --project-folder full" + options).status, 0);
  const auto expected = testing_support::OutputTree(dir_ / "full/album");
  int ranOut = 0;
  for (const char* size : {"64k", "96k", "128k"}) {
    SCOPED_TRACE(size);
    const std::string disk = dir_ / (std::string("disk-") + size);
    TmpfsMount mount(disk, std::string("size=") + size);
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): a full disk not tried";
    const Result full = Run("--type 1001 --albums --project-folder " + ShellQuote(disk) + options);
    EXPECT_NE(full.status, 2) << full.output;
    ranOut += full.status == 1 ? 1 : 0;
    const std::string site = disk + "/album";
    // Room first: opening the manifest may need to finish its journal.
    ASSERT_TRUE(mount.Resize("8m"));
    if (fs::exists(site + "/" + std::string(kBuildManifest))) {
      const auto known = testing_support::ManifestFiles(site);
      for (const auto& [path, bytes] : testing_support::OutputTree(site)) {
        EXPECT_TRUE(known.contains(path)) << path << " is on the disk but unknown to the manifest";
      }
    }
    const Result resumed = Run("--type 1001 --albums --project-folder " + ShellQuote(disk) + options);
    EXPECT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_TRUE(testing_support::OutputTree(site) == expected);
  }
  EXPECT_GE(ranOut, 2) << "the disks were too large to fill up during the run";
}

TEST_F(SafeRuns, FolderAndFileNamesWithMarkupBecomeTextOnThePages) {
  const std::string folder = "photos/<img src=x onerror=alert(4)>";
  fs::create_directories(dir_ / folder);
  WritePicture(dir_ / (folder + "/<img src=y onerror=alert(5)>.jpg"), 64, 48);
  const Result result = Run("--type 1001 --albums --captions filename --project-folder out --name album photos");
  ASSERT_EQ(result.status, 0) << result.output;
  std::string pages;
  for (const auto& entry : fs::directory_iterator(dir_ / "out/album")) {
    if (entry.path().extension() == ".htm") pages += testing_support::ReadBytes(entry.path());
  }
  EXPECT_EQ(pages.find("<img src=x"), std::string::npos);
  EXPECT_EQ(pages.find("<img src=y"), std::string::npos);
  EXPECT_NE(pages.find("&lt;img src=x onerror=alert(4)&gt;"), std::string::npos) << "the album's name";
  EXPECT_NE(pages.find("&lt;img src=y onerror=alert(5)&gt;"), std::string::npos) << "the caption from the file name";
}

TEST_F(SafeRuns, AMetadataTextThatCannotFitIsRefusedBeforeAnythingIsWritten) {
  const Result refused =
      Run("--type 3001 --project-folder out --name batch --iptc-caption " + std::string(70000, 'x') + " photos/a.jpg");
  EXPECT_EQ(refused.status, 2) << refused.output.substr(0, 300);
  EXPECT_NE(refused.output.find("--iptc-caption is 70000 bytes long"), std::string::npos)
      << refused.output.substr(0, 300);
  EXPECT_FALSE(fs::exists(dir_ / "out/batch"));
  const Result fits =
      Run("--type 3001 --project-folder out --name batch --iptc-caption " + std::string(30000, 'x') + " photos/a.jpg");
  EXPECT_EQ(fits.status, 0) << fits.output.substr(0, 300);
}

TEST_F(SafeRuns, ASettingsFileThatIsNoFileStartsWithDefaultsAndSaysSoOnce) {
  const std::string config = home_ / "config/Ostrel/Galvora/config.ini";
  fs::create_directories(home_ / "config/Ostrel/Galvora");
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0); },
      [&] { fs::create_symlink("/dev/zero", config); },
      [&] { fs::create_directory(config); },
  };
  for (const auto& make : makers) {
    fs::remove_all(config);
    make();
    const Result result = Run("--list-templates");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LinesStarting(result.output, "warning: " + config + ": not read").size(), 1u) << result.output;
    EXPECT_NE(result.output.find("1001"), std::string::npos) << result.output;
  }
}

}  // namespace

// The output folder's resource copies and the statistics of a finished run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/project.h"
#include "platform/file_system.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::RecordingWindowActions;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

namespace fs = std::filesystem;

// No sorting here: the expected lists follow the order platform::ListFolder gives, which puts
// GVR.CSS between folder.gif and gvr.css rather than in byte order.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : platform::ListFolder(folder, "*")) names.push_back(entry.name);
  return names;
}

// Every test gets a fresh temp folder. Type 1001 with short name gvr and storage folder images
// means resources are read from DRAFTS/1001/gvr_image_folder/ and copied to
// Urlaub/images/_gvr_1001/.
class OutputLayout : public ::testing::Test {
 protected:
  OutputLayout() {
    project.draftsFolder = dir / "DRAFTS/";
    project.ctrlFolder = dir / "CTRL/";
    project.projectType = 1001;
    project.settings.storageFolder = "images";
    project.settings.shortName = "gvr";
    project.settings.backgroundColor = "#112233";
    project.settings.textColor = "(Standard)";
    project.settings.projectPath = out;
    project.window = &window;
    // The sub folder is created so the copy test can show that a nested folder and its picture are
    // not carried over.
    fs::create_directories(project.draftsFolder + "1001/gvr_image_folder/sub");
    fs::create_directories(project.ctrlFolder);
    fs::create_directories(out);
  }

  std::string Resources() const { return project.draftsFolder + "1001/gvr_image_folder/"; }
  std::string Target() const { return out + "images/_gvr_1001/"; }

  // Members are initialised in declaration order, so dir has to come before out, which is built
  // from it.
  TempDir dir;
  std::string out = dir / "Urlaub/";
  RecordingWindowActions window;
  CProject project;
};

TEST_F(OutputLayout, CopiesTheResourceFilesAndFillsOnlyTheTwoStyleSheets) {
  const std::string css = "body {background:OSTREL_GALVORA_BACKCOLOR; color:OSTREL_GALVORA_FONTCOLOR}\n";
  WriteBytes(Resources() + "gvr.css", css);
  WriteBytes(Resources() + "gvr2.css", css);
  WriteBytes(Resources() + "GVR.CSS", css);
  WriteBytes(Resources() + "first.gif", "GIF89a-1");
  WriteBytes(Resources() + "last.gif", "GIF89a-2");
  WriteBytes(Resources() + "sub/inner.gif", "GIF89a-3");
  WriteBytes(project.draftsFolder + "folder.gif", "GIF89a-folder");

  project.CopyTemplateResources(out);

  EXPECT_EQ(NamesIn(Target()), (std::vector<std::string>{"first.gif", "folder.gif", "GVR.CSS",
                                                         "gvr.css", "gvr2.css", "last.gif"}));
  // The placeholders take the settings' texts as they stand, so "(Standard)" is written literally.
  // The filled sheets also come out with CR LF where the source had LF.
  const std::string filled = "body {background:#112233; color:(Standard)}\r\n";
  EXPECT_EQ(ReadBytes(Target() + "gvr.css"), filled);
  EXPECT_EQ(ReadBytes(Target() + "gvr2.css"), filled);
  // The same bytes under an upper-case name are copied unchanged.
  EXPECT_EQ(ReadBytes(Target() + "GVR.CSS"), css);
  EXPECT_EQ(ReadBytes(Target() + "folder.gif"), "GIF89a-folder");
  EXPECT_TRUE(project.report.Empty());
}

// The second copy overwrites the first one's file instead of keeping the old bytes or failing.
TEST_F(OutputLayout, ASecondRunReplacesTheCopies) {
  WriteBytes(Resources() + "first.gif", "old");
  project.CopyTemplateResources(out);
  WriteBytes(Resources() + "first.gif", "new");
  project.CopyTemplateResources(out);
  EXPECT_EQ(ReadBytes(Target() + "first.gif"), "new");
}

// With the type's resource folder removed, folder.gif is the only file that could be copied.
// Whether it is copied depends only on albumsAllowed.
TEST_F(OutputLayout, TheAlbumPictureComesOnlyWithAlbums) {
  fs::remove_all(Resources());
  WriteBytes(project.draftsFolder + "folder.gif", "GIF89a-folder");

  project.albumsAllowed = false;
  project.CopyTemplateResources(out);
  // The target folder is not even created when there is nothing to put in it.
  EXPECT_FALSE(fs::exists(Target())) << "a type without resources and albums gets no folder";

  project.albumsAllowed = true;
  project.CopyTemplateResources(out);
  EXPECT_EQ(NamesIn(Target()), std::vector<std::string>{"folder.gif"});
  EXPECT_TRUE(project.report.Empty());
}

// The drafts folder has no folder.gif here. The failed album-picture copy gives exactly one report
// entry, naming the path where the picture should have gone.
TEST_F(OutputLayout, AMissingAlbumPictureIsReported) {
  project.CopyTemplateResources(out);
  const auto entries = project.report.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].target, Target() + "folder.gif");
}

// The control-set folder name is the project's control set padded to four digits, and with the
// default set this is 0101.
TEST_F(OutputLayout, CopiesTheControlSetsPicturesOnly) {
  const std::string set = project.ctrlFolder + "0101/";
  // A folder that carries a picture's name, and a text file, are both left out of the copy.
  fs::create_directories(set + "extra.gif");
  WriteBytes(set + "first.gif", "GIF89a-first");
  WriteBytes(set + "rev.gif", "GIF89a-rev");
  WriteBytes(set + "set.txt", "Knöpfe");

  project.CopyControlSet(out);

  EXPECT_EQ(NamesIn(out + "images/_ctrl_0101/"),
            (std::vector<std::string>{"first.gif", "rev.gif"}));
  EXPECT_EQ(ReadBytes(out + "images/_ctrl_0101/rev.gif"), "GIF89a-rev");
  EXPECT_TRUE(project.report.Empty());
}

// Set 7 has no folder under CTRL. The target _ctrl_0007 is still created, and one report entry
// records the failure.
TEST_F(OutputLayout, AMissingControlSetIsReported) {
  project.controlSet = 7;
  project.CopyControlSet(out);
  EXPECT_TRUE(platform::IsFolder(out + "images/_ctrl_0007/"));
  EXPECT_EQ(project.report.Entries().size(), 1u);
}

// Files: 10 + 5 + 100 + 1000 bytes = 1115 in four files. Folders: images, images/Urlaub,
// images/Urlaub/Tag 1 and images/_gvr_1001 make four. The output folder itself is not counted.
TEST_F(OutputLayout, CountsEverythingBelowTheFolderIncludingAnEarlierRunsPages) {
  fs::create_directories(out + "images/Urlaub/Tag 1");
  fs::create_directories(out + "images/_gvr_1001");
  WriteBytes(out + "gvr00000.htm", std::string(10, 'a'));
  WriteBytes(out + "gvr00009.htm", std::string(5, 'b'));  // left by an earlier, larger run
  WriteBytes(out + "images/gvra00000.jpg", std::string(100, 'c'));
  WriteBytes(out + "images/Urlaub/gvra00001.jpg", std::string(1000, 'd'));

  // The counters are preset to 40 to show that a summary overwrites them rather than adding to
  // them.
  project.fileCount = 40;
  project.folderCount = 40;
  project.SummarizeOutput(out);
  EXPECT_EQ(project.fileCount, 4);
  EXPECT_EQ(project.folderCount, 4);
  EXPECT_EQ(project.totalBytes, 1115);

  project.SummarizeOutput(out);
  EXPECT_EQ(project.fileCount, 4) << "the counters start again at every summary";
  EXPECT_EQ(project.totalBytes, 1115);
}

// The total of 5'000'000'001 bytes does not fit in 32 bits, so the byte count must be kept in a
// wider type.
TEST_F(OutputLayout, TotalsPastFourGigabytesAreKept) {
  const std::string big = out + "big.tif";
  WriteBytes(big, "");
  ASSERT_EQ(::truncate(big.c_str(), 5'000'000'000LL), 0);  // sparse: takes no disk space
  WriteBytes(out + "gvr00000.htm", "x");
  project.SummarizeOutput(out);
  EXPECT_EQ(project.totalBytes, 5'000'000'001LL);
  EXPECT_EQ(project.fileCount, 2);
}

// The link points at the output folder itself. It adds one folder, and the walk does not follow
// it, so the single page is counted only once.
TEST_F(OutputLayout, ALinkBackUpIsCountedButNotWalked) {
  WriteBytes(out + "gvr00000.htm", "x");
  fs::create_directory_symlink(out, out + "loop");
  project.SummarizeOutput(out);
  EXPECT_EQ(project.fileCount, 1);
  EXPECT_EQ(project.folderCount, 1);
}

// Of the listed types only 3000, 3001 and 4000 get no preview call. Their neighbours 2999 and 4001
// do get one.
TEST_F(OutputLayout, ThePreviewShowsTheWrittenFirstPageExceptForBatchConversions) {
  fs::create_directories(out);
  WriteBytes(out + "gvr00000.htm", "<html></html>");
  struct Case {
    std::int32_t type;
    bool preview;
  };
  const Case cases[] = {{1001, true}, {2003, true}, {2999, true}, {3000, false}, {3001, false},
                        {4000, false}, {4001, true}, {5001, true}, {7999, true}};
  for (const Case& c : cases) {
    // A fresh recorder for each case means Actions holds only that summary's calls.
    RecordingWindowActions recorder;
    project.window = &recorder;
    project.projectType = c.type;
    project.SummarizeOutput(out);
    std::vector<std::string> expected{"ShowOutputSummary"};
    // The name the writers use, not GVR00000.htm: a case-sensitive file system tells them apart.
    if (c.preview) expected.push_back("PointPreview(" + out + "gvr00000.htm)");
    EXPECT_EQ(recorder.Actions(), expected) << c.type;
  }
  // A first page that could not be written is not offered.
  fs::remove(out + "gvr00000.htm");
  // The same summary after the first page is deleted must offer no preview.
  RecordingWindowActions recorder;
  project.window = &recorder;
  project.projectType = 1001;
  project.SummarizeOutput(out);
  EXPECT_EQ(recorder.Actions(), std::vector<std::string>{"ShowOutputSummary"});
}

// Without the ending slash the walk still finds images/a.jpg. CountOutput returns its 3 bytes and
// sets the counters to one file and one folder.
TEST_F(OutputLayout, AFolderWithoutEndingSlashIsCountedTheSame) {
  fs::create_directories(out + "images");
  WriteBytes(out + "images/a.jpg", "abc");
  EXPECT_EQ(project.CountOutput(out.substr(0, out.size() - 1)), 3);
  EXPECT_EQ(project.fileCount, 1);
  EXPECT_EQ(project.folderCount, 1);
}

}  // namespace

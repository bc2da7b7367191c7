// The generation run through the core API: the create command starts the
// worker, the window follows it through WindowActions, Stop cancels it, and a
// batch conversion writes real pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "engine/project_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine_fixture::AddAlbumItem;
using engine_fixture::AddImageItem;
using engine_fixture::PrepareRun;
using testing_support::RecordingWindowActions;
using testing_support::TempDir;
using Outcome = CProject::CreateResult::Outcome;
using Files = std::vector<std::string>;

// The actions of the run itself; the summary belongs to the output layout.
std::vector<std::string> RunActions(const RecordingWindowActions& window) {
  std::vector<std::string> actions = window.Actions();
  // The summary action is removed so the expected action lists below do not depend on the output
  // layout.
  std::erase(actions, "ShowOutputSummary");
  return actions;
}

std::vector<Progress> ImageReports(const RecordingWindowActions& window) {
  std::vector<Progress> reports = window.ProgressReports();
  // Only progress for the Images task is kept, so the counts below are per converted picture.
  std::erase_if(reports, [](const Progress& p) { return p.task != Progress::Task::Images; });
  return reports;
}

bool Contains(const std::vector<std::string>& actions, const std::string& action) {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

void CreateAndWait(CProject& project) {
  // A failed ASSERT here returns from this helper only; the calling test keeps running and reports
  // the failure.
  ASSERT_EQ(project.OnCreateProject().outcome, Outcome::Started);
  project.WaitForRun();
}

// Presses Stop while the first picture is being converted.
class StopAtFirstPicture : public RecordingWindowActions {
 public:
  explicit StopAtFirstPicture(CProject& project) : project_(project) {}
  void ReportProgress(const Progress& progress) override {
    // The progress is recorded first, so the report that triggered Stop is still counted.
    RecordingWindowActions::ReportProgress(progress);
    // Only the first Images report presses Stop; stopped_ keeps later reports from cancelling
    // again.
    if (progress.task != Progress::Task::Images || stopped_) return;
    // The job state is read just before and just after the cancel request, and the test expects
    // Running and then Cancelling.
    stateBefore = project_.JobState();
    project_.RequestCancel();
    stateAfter = project_.JobState();
    stopped_ = true;
  }
  JobFrame::State stateBefore = JobFrame::State::Idle;
  JobFrame::State stateAfter = JobFrame::State::Idle;

 private:
  CProject& project_;
  bool stopped_ = false;
};

TEST(GenerationRun, SizeAZeroDoesNothing) {
  TempDir dir;
  RecordingWindowActions window;
  CProject project;
  project.window = &window;
  // The size passed here is 0 by 0, so size B alone must not make the run do anything.
  PrepareRun(project, dir.path(), 3001, 0, 0);
  project.imageSettings.widthB = 64;
  project.imageSettings.heightB = 48;
  AddImageItem(project, "/", dir / "a.jpg");

  CreateAndWait(project);

  // No window action at all is expected, not even the busy and enabled toggles.
  EXPECT_TRUE(window.Actions().empty());
  EXPECT_TRUE(ImageReports(window).empty());
  EXPECT_FALSE(fs::exists(dir / "run"));
  EXPECT_TRUE(project.items[0]->outputFiles.empty());
  EXPECT_EQ(project.JobState(), JobFrame::State::Idle);
  EXPECT_FALSE(project.IsRunActive());
}

TEST(GenerationRun, WindowActionsInOrder) {
  TempDir dir;
  RecordingWindowActions window;
  CProject project;
  project.window = &window;
  PrepareRun(project, dir.path(), 3001);
  AddImageItem(project, "/", dir / "a.jpg");
  AddImageItem(project, "/", dir / "b.jpg");

  CreateAndWait(project);

  // The worker disables Create and marks the window busy before converting, and shows the
  // animation while it works. At the end it moves to the next page, then clears busy and
  // re-enables Create in reverse order.
  const std::vector<std::string> expected = {
      "SetCreateEnabled(false)", "SetBusy(true)", "ShowAnimation(true)",
      "ShowAnimation(false)",    "GoToNextPage",  "SetBusy(false)",
      "SetCreateEnabled(true)"};
  EXPECT_EQ(RunActions(window), expected);
  const auto reports = ImageReports(window);
  ASSERT_EQ(reports.size(), 2u);
  // Index is counted from 1, so the second of two images reports index 2 and count 2.
  EXPECT_EQ(reports[1].stage, "A");
  EXPECT_EQ(reports[1].index, 2);
  EXPECT_EQ(reports[1].count, 2);
  EXPECT_EQ(reports[1].file, dir / "b.jpg");
  EXPECT_EQ(project.JobState(), JobFrame::State::Idle);
  EXPECT_FALSE(project.cancelRequested);
  const auto outcomes = window.Outcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].work, WorkOutcome::Work::Run);
  EXPECT_FALSE(outcomes[0].cancelled);
  // The single outcome's problem count matches the number of report entries.
  EXPECT_EQ(outcomes[0].problems, project.report.Entries().size());
}

TEST(GenerationRun, SizesAAndCWithoutB) {
  TempDir dir;
  RecordingWindowActions window;
  CProject project;
  project.window = &window;
  PrepareRun(project, dir.path(), 3001);
  project.imageSettings.widthC = 64;
  project.imageSettings.heightC = 48;
  AddImageItem(project, "/", dir / "a.jpg");
  AddImageItem(project, "/", dir / "b.jpg");

  CreateAndWait(project);

  // Output names use the item's number padded to five digits. With size B left at zero, no gvrb
  // file is made or recorded.
  EXPECT_EQ(project.items[0]->outputFiles, (Files{"images/gvra00000.jpg", "images/gvrc00000.jpg"}));
  EXPECT_EQ(project.items[1]->outputFiles, (Files{"images/gvra00001.jpg", "images/gvrc00001.jpg"}));
  std::vector<std::string> stages;
  for (const Progress& p : ImageReports(window)) stages.push_back(p.stage);
  // One report per image, naming every size it was made in.
  EXPECT_EQ(stages, (Files{"A, C", "A, C"}));
}

TEST(GenerationRun, StopDuringTheFirstImage) {
  TempDir dir;
  CProject project;
  StopAtFirstPicture window(project);
  project.window = &window;
  PrepareRun(project, dir.path(), 4001);
  project.imageSettings.widthB = 64, project.imageSettings.heightB = 48;
  project.imageSettings.widthC = 80, project.imageSettings.heightC = 60;
  // The drafts folder is given a page template and a stylesheet for type 4001, so that pages and
  // resources have something to be built from.
  project.draftsFolder = dir / "drafts/";
  fs::create_directories(dir / "drafts/4001/gvr_image_folder");
  testing_support::WriteBytes(dir / "drafts/4001/htmlsld.html",
                              "<html><body>OSTREL_GALVORA_IMAGE</body></html>\n");
  testing_support::WriteBytes(dir / "drafts/4001/gvr_image_folder/gvr.css", "body {}\n");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) AddImageItem(project, "/", dir / name);

  CreateAndWait(project);

  // Only the image finished when Stop came was written, in all of its sizes.
  EXPECT_EQ(ImageReports(window).size(), 1u);
  // The worker is inside the first picture when Stop comes, so cancelling moves it from Running to
  // Cancelling.
  EXPECT_EQ(window.stateBefore, JobFrame::State::Running);
  EXPECT_EQ(window.stateAfter, JobFrame::State::Cancelling);
  for (const char* name : {"gvra00000.jpg", "gvrb00000.jpg", "gvrc00000.jpg"}) {
    EXPECT_TRUE(fs::exists(dir / "run/images/" + name)) << name;
  }
  for (const char* name : {"gvra00001.jpg", "gvra00002.jpg", "gvrb00001.jpg", "gvrc00002.jpg"}) {
    EXPECT_FALSE(fs::exists(dir / "run/images/" + name)) << name;
  }
  // Every name is still recorded, and the resources and pages are still written.
  for (int i = 0; i < 3; ++i) {
    const std::string n = "0000" + std::to_string(i);
    EXPECT_EQ(project.items[i]->outputFiles,
              (Files{"images/gvra" + n + ".jpg", "images/gvrb" + n + ".jpg",
                     "images/gvrc" + n + ".jpg"}));
  }
  // The type's resources are copied into images/_gvr_4001 even after Stop.
  EXPECT_TRUE(fs::exists(dir / "run/images/_gvr_4001/gvr.css"));
  // A page is written for the third image although its picture was never converted.
  EXPECT_TRUE(fs::exists(dir / "run/gvr00002.htm"));

  const auto actions = RunActions(window);
  // A cancelled run does not move to the next page.
  EXPECT_FALSE(Contains(actions, "GoToNextPage"));
  ASSERT_GE(actions.size(), 4u);
  // The run ends by stopping the animation, pointing the preview at a resource page, then clearing
  // busy and re-enabling Create.
  const std::vector<std::string> tail(actions.end() - 4, actions.end());
  EXPECT_EQ(tail, (Files{"ShowAnimation(false)", "PointPreview(/opt/galvora/resources/DE/0.html)",
                         "SetBusy(false)", "SetCreateEnabled(true)"}));
  // The cancel request is reset and the state is back to Idle, so the next command is not refused.
  EXPECT_FALSE(project.cancelRequested);
  EXPECT_EQ(project.JobState(), JobFrame::State::Idle);
  ASSERT_EQ(window.Outcomes().size(), 1u);
  EXPECT_TRUE(window.Outcomes()[0].cancelled);

  // The next run starts normally and makes only what the stopped one did not.
  RecordingWindowActions next;
  project.window = &next;
  CreateAndWait(project);
  // Only the two images the stopped run skipped are converted again; the first image's files
  // already exist.
  EXPECT_EQ(ImageReports(next).size(), 2u);
  EXPECT_TRUE(Contains(next.Actions(), "GoToNextPage"));
}

TEST(GenerationRun, ClearsTheReportAndReportsWhatFailed) {
  TempDir dir;
  CProject project;
  PrepareRun(project, dir.path(), 3001);
  AddImageItem(project, "/", dir / "missing.jpg", 64, 48, false);
  // An entry left from an earlier run must be gone once this run has started.
  project.report.Add("old", "old", "from an earlier run");

  CreateAndWait(project);

  const auto entries = project.report.Entries();
  ASSERT_FALSE(entries.empty());
  for (const ReportEntry& entry : entries) EXPECT_NE(entry.source, "old");
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const ReportEntry& e) {
    // The failure names the missing source and the size A target it should have made.
    return e.source == dir / "missing.jpg" && e.target == dir / "run/images/gvra00000.jpg";
  }));
  // The run's result counts its problems; a clean run gives 0.
  EXPECT_EQ(project.RunGeneration().outcome.problems, project.report.Entries().size());
  EXPECT_GT(project.RunGeneration().outcome.problems, 0u);
}

TEST(GenerationRun, OutputFolderThatCannotBeMadeEndsNormally) {
  TempDir dir;
  RecordingWindowActions window;
  CProject project;
  project.window = &window;
  testing_support::WriteBytes(dir / "file", "x");
  // The output folder lies under a regular file, so it cannot be created.
  PrepareRun(project, dir / "file/", 3001);
  AddImageItem(project, "/", dir / "a.jpg");

  CreateAndWait(project);

  const auto entries = project.report.Entries();
  // The failure is reported once, for the folder, with the system's reason appended. The run still
  // ends with Create enabled and no active run.
  ASSERT_EQ(entries.size(), 1u) << "one error for the folder, not one per file";
  EXPECT_EQ(entries[0].target, dir / "file/run/");
  EXPECT_EQ(entries[0].reason, "the output folder cannot be created: Not a directory");
  EXPECT_EQ(RunActions(window).back(), "SetCreateEnabled(true)");
  EXPECT_FALSE(project.IsRunActive());
}

// Holds the worker in its first window action until released.
class HeldWindow : public RecordingWindowActions {
 public:
  // Every call records itself and then blocks until Release. The worker's first call holds the run
  // open, and after Release, later calls pass straight through.
  void SetCreateEnabled(bool enabled) override {
    RecordingWindowActions::SetCreateEnabled(enabled);
    std::unique_lock lock(mutex_);
    entered_ = true;
    // notify_all wakes WaitUntilEntered, which shares the condition variable with the release
    // wait.
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  void WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    // released_ is never reset, so the closing SetCreateEnabled(true) does not block.
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

// While the worker is held in its first window action, the run counts as active. A second command
// is refused with RunActive, and only the first run's single output is made.
TEST(GenerationRun, OneRunAtATime) {
  TempDir dir;
  HeldWindow window;
  CProject project;
  project.window = &window;
  PrepareRun(project, dir.path(), 3001);
  AddImageItem(project, "/", dir / "a.jpg");

  ASSERT_EQ(project.OnCreateProject().outcome, Outcome::Started);
  window.WaitUntilEntered();
  EXPECT_TRUE(project.IsRunActive());
  EXPECT_EQ(project.OnCreateProject().outcome, Outcome::RunActive);
  window.Release();
  project.WaitForRun();
  EXPECT_FALSE(project.IsRunActive());
  EXPECT_EQ(project.items[0]->outputFiles, Files{"images/gvra00000.jpg"});
}

// Slows every picture down, so that the project goes while its run is busy.
class SlowWindow : public RecordingWindowActions {
 public:
  void ReportProgress(const Progress& progress) override {
    RecordingWindowActions::ReportProgress(progress);
    // 20 ms per report makes fifty images take about a second, so the project is destroyed well
    // before the run could finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

// Leaving the inner scope destroys the project about 30 ms into the run. The window's record
// afterwards shows fewer than fifty images and the ending of a cancelled run. That means
// destruction cancelled the worker and waited for it.
TEST(GenerationRun, DestroyingTheProjectStopsAndJoinsTheRun) {
  TempDir dir;
  SlowWindow window;
  {
    CProject project;
    project.window = &window;
    PrepareRun(project, dir.path(), 3001);
    for (int i = 0; i < 50; ++i)
      AddImageItem(project, "/", dir / (std::to_string(i) + ".jpg"), 16, 12);
    ASSERT_EQ(project.OnCreateProject().outcome, Outcome::Started);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  // The run ended as a cancelled run does before the project went.
  const auto actions = RunActions(window);
  EXPECT_LT(ImageReports(window).size(), 50u);
  EXPECT_TRUE(Contains(actions, "PointPreview(/opt/galvora/resources/DE/0.html)"));
  EXPECT_EQ(actions.back(), "SetCreateEnabled(true)");
}

// A batch conversion from the template to the files, as a front end drives it:
// choose the type, set the pages, add images, create, wait.
TEST(GenerationRun, BatchConversionEndToEnd) {
  TempDir dir;
  RecordingWindowActions window;
  CProject project;
  project.window = &window;
  // The real resources from the source tree are used, so the type's defaults and album picture
  // come from the shipped files.
  project.appFolder = GALVORA_SOURCE_DIR "/";
  project.configFolder = project.appFolder + "resources/CONFIG/";
  project.draftsFolder = project.appFolder + "resources/DRAFTS/";
  project.SelectProjectType(3001);
  ASSERT_TRUE(project.albumsAllowed);

  ImageSettingsValues& image = project.imageSettings;
  image.widthA = 160, image.heightA = 120;
  // The B row uses the original preset, which writes the source bytes under the output name
  // instead of scaling.
  ASSERT_TRUE(SelectSizePreset(image, SizeRow::B, kPresetOriginal));
  image.widthC = 40, image.heightC = 40;
  // Format index 1 writes PNG files, as the .png names below show.
  image.formatIndex = 1;
  image.prefixA = "klein-";
  SetProjectFolder(project.createPage, dir.path());
  project.createPage.projectName = "Urlaub: 2009/Juli?";  // reached the page by another way
  fs::create_directories(dir / "Fotos mit Ümlaut");
  // The source lies in a folder with a non-ASCII name, so paths with UTF-8 bytes are exercised.
  AddImageItem(project, "/", dir / "Fotos mit Ümlaut/quer.jpg", 400, 300);
  AddAlbumItem(project, "/", "Urlaub");
  AddImageItem(project, "/Urlaub", dir / "hoch.jpg", 300, 400);

  ASSERT_EQ(project.OnCreateProject().outcome, Outcome::Started);
  project.WaitForRun();

  // The project name cleaned of ":", "/" and "?".
  const std::string out = dir / "Urlaub 2009Juli/";
  EXPECT_EQ(project.lastRunFolder, out);
  // Any report entry fails the test and prints its text; a clean run leaves none.
  for (const ReportEntry& entry : project.report.Entries()) {
    ADD_FAILURE() << entry.source << " -> " << entry.target << ": " << entry.reason;
  }
  // items[2] is the second image, after the album. It gets number 00001, so the numbers count
  // images, not albums, and prefix A "klein-" replaces gvra.
  EXPECT_EQ(project.items[2]->outputFiles,
            (Files{"images/Urlaub/klein-00001.png", "images/Urlaub/gvrb00001.png",
                   "images/Urlaub/gvrc00001.png"}));
  // Sizes are fitted inside each box. 400x300 gives 160x120 for A and 40x30 for C. 300x400 gives
  // 90x120 for A (120 * 300 / 400 = 90) and 30x40 for C.
  const struct {
    std::string file;
    unsigned width, height;
  } pictures[] = {
      {"images/klein-00000.png", 160, 120},
      {"images/gvrc00000.png", 40, 30},
      {"images/Urlaub/klein-00001.png", 90, 120},
      {"images/Urlaub/gvrc00001.png", 30, 40},
  };
  for (const auto& picture : pictures) {
    const std::string path = out + picture.file;
    // The file type is read from the file's content, not its extension.
    ASSERT_EQ(FreeImage_GetFileType(path.c_str(), 0), FIF_PNG) << path;
    Bitmap dib(FreeImage_Load(FIF_PNG, path.c_str(), 0));
    ASSERT_TRUE(dib) << path;
    EXPECT_EQ(FreeImage_GetWidth(dib.get()), picture.width) << path;
    EXPECT_EQ(FreeImage_GetHeight(dib.get()), picture.height) << path;
  }
  // "(Orginalbild)": the source bytes under the output name.
  EXPECT_EQ(testing_support::ReadBytes(out + "images/gvrb00000.png"),
            testing_support::ReadBytes(dir / "Fotos mit Ümlaut/quer.jpg"));
  // The resources of a type with albums, and no pages.
  EXPECT_EQ(testing_support::ReadBytes(out + "images/_gvr_3001/folder.gif"),
            testing_support::ReadBytes(project.draftsFolder + "folder.gif"));
  // Type 3001 writes no HTML pages.
  EXPECT_FALSE(fs::exists(out + "gvr00000.htm"));
  EXPECT_EQ(project.fileCount, 7);
  EXPECT_TRUE(Contains(window.Actions(), "ShowOutputSummary"));
  EXPECT_TRUE(Contains(window.Actions(), "GoToNextPage"));
  EXPECT_EQ(ImageReports(window).size(), 2u);  // one per image, all sizes at once
  // A clean run reports no problems.
  EXPECT_EQ(project.RunGeneration().outcome.problems, 0u);
}

// All report entries are joined as "source -> target: reason" lines, so an empty result means no
// entries and a failure prints every one.
std::string ReportText(const CProject& project) {
  std::string text;
  for (const ReportEntry& e : project.report.Entries()) text += e.source + " -> " + e.target + ": " + e.reason + "\n";
  return text;
}

// A window whose run, once busy, starts a second project on the same output folder.
class SecondRunWhileBusy : public RecordingWindowActions {
 public:
  explicit SecondRunWhileBusy(CProject& second) : second_(second) {}
  void SetBusy(bool busy) override {
    RecordingWindowActions::SetBusy(busy);
    // Only the first SetBusy(true) of the first run tries the second project; tried_ keeps it to
    // one attempt.
    if (busy && !tried_) {
      tried_ = true;
      // The result is stored for the test to read once the first run has finished.
      result_ = second_.OnCreateProject();
    }
  }
  CProject::CreateResult Result() const { return result_; }

 private:
  CProject& second_;
  bool tried_ = false;
  CProject::CreateResult result_;
};

// Two projects point at the same "run" folder. While the first is busy, the second is refused with
// OutputBusy and a message naming that folder. The first run is unaffected, and the second
// succeeds once the first has ended.
TEST(GenerationRun, ASecondRunOnTheSameFolderIsRefusedWhileTheFirstRuns) {
  TempDir dir;
  CProject second;
  PrepareRun(second, dir.path(), 3001);
  second.albumsAllowed = false;  // no album picture to copy
  AddImageItem(second, "/", dir / "b.jpg");
  SecondRunWhileBusy window(second);
  CProject first;
  first.window = &window;
  PrepareRun(first, dir.path(), 3001);
  first.albumsAllowed = false;
  AddImageItem(first, "/", dir / "a.jpg");

  CreateAndWait(first);

  EXPECT_EQ(window.Result().outcome, CProject::CreateResult::Outcome::OutputBusy);
  EXPECT_NE(window.Result().text.find(dir / "run/"), std::string::npos) << window.Result().text;
  EXPECT_EQ(ReportText(first), "");
  EXPECT_TRUE(std::filesystem::exists(dir / "run/images/gvra00000.jpg"));
  // Only the one picture counts as output.
  EXPECT_EQ(first.fileCount, 1) << "the folder's lock and marker are not counted as output";
  // Once the first run has ended, the folder is free again.
  EXPECT_EQ(second.OnCreateProject().outcome, CProject::CreateResult::Outcome::Started);
  second.WaitForRun();
  EXPECT_EQ(ReportText(second), "");
}

TEST(GenerationRun, CaptionsTooLongForAJpegAreCutWithOneNoticePerRun) {
  TempDir dir;
  CProject project;
  PrepareRun(project, dir.path(), 3001);
  project.albumsAllowed = false;
  project.iptcCaption = "<IMAGE>";
  // Each caption is 70000 bytes, longer than a single JPEG marker segment can hold at 65535 bytes,
  // so it has to be cut.
  for (const char* name : {"a.jpg", "b.jpg"}) AddImageItem(project, "/", dir / name).caption = std::string(70000, 'x');

  CreateAndWait(project);

  const auto entries = project.report.Entries();
  // Two images are cut, but the run adds a single entry. That entry is a notice, not a failure,
  // and both pictures are still written.
  ASSERT_EQ(entries.size(), 1u) << ReportText(project);
  EXPECT_NE(entries[0].reason.find("were cut to fit"), std::string::npos) << entries[0].reason;
  EXPECT_TRUE(entries[0].notice) << "every file was written: a cut is no failure";
  EXPECT_EQ(project.report.Failures(), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir / "run/images/gvra00001.jpg"));
}

}  // namespace

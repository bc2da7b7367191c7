// The list thumbnails after a change of marks: a job of their own in the job
// frame, handed over only to a picture that still has the marks they show,
// ended by Stop even while a worker hangs on a file, and waiting behind an
// active job unless Stop drops them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "imaging/orientation.h"
#include "model/project.h"
#include "support/test_support.h"

using testing_support::RecordingWindowActions;
using testing_support::TempDir;
using testing_support::WritePicture;

namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const std::string kTestWorker = GALVORA_BINARY_DIR "/galvora-worker-test";

CProjectItem& AddPicture(CProject& project, const std::string& path) {
  auto item = std::make_unique<CProjectItem>();
  item->filePath = path;
  item->name = path.substr(path.rfind('/') + 1);
  item->parentPath = "/";
  project.items.push_back(std::move(item));
  return *project.items.back();
}

// A thumbnail that no job makes, to tell whether the job's one replaced it.
Bitmap Stand() { return Bitmap(FreeImage_Allocate(1, 1, 32)); }

bool SamePixels(FIBITMAP* a, FIBITMAP* b) {
  if (!a || !b || FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b)) {
    return false;
  }
  for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y) {
    if (std::memcmp(FreeImage_GetScanLine(a, y), FreeImage_GetScanLine(b, y), FreeImage_GetLine(a)) != 0) return false;
  }
  return true;
}

// What the user does on the album page while a thumbnail is being made: the
// window carries it out when the job reports the picture.
class MeddlingWindow : public RecordingWindowActions {
 public:
  std::function<void()> meddle;
  void ReportProgress(const Progress& progress) override {
    RecordingWindowActions::ReportProgress(progress);
    if (meddle) std::exchange(meddle, {})();
  }
};

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST(ListThumbnails, FollowTheMarksAsAJobOfTheirOwn) {
  TempDir dir;
  WritePicture(dir / "a.png", 160, 96);
  const struct {
    const char* name;
    void (CProject::*mark)(CProjectItem*);
    ItemMarks marks;
  } changes[] = {{"left", &CProject::RotateLeft, {90, false, false}},
                 {"right", &CProject::RotateRight, {270, false, false}},
                 {"horizontal", &CProject::ToggleFlipHorizontal, {0, true, false}},
                 {"vertical", &CProject::ToggleFlipVertical, {0, false, true}}};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    CProject project;
    RecordingWindowActions window;
    project.window = &window;
    CProjectItem& picture = AddPicture(project, dir / "a.png");
    picture.thumbnail = Stand();
    (project.*change.mark)(&picture);
    EXPECT_EQ((ItemMarks{picture.rotation, picture.flipHorizontal, picture.flipVertical}), change.marks);
    EXPECT_EQ(FreeImage_GetWidth(picture.thumbnail.get()), 1u);  // the mark alone makes no thumbnail

    project.RemakeListThumbnails({&picture});
    const Bitmap expected =
        CProject::BuildThumbnail(dir / "a.png", change.marks.rotation, change.marks.flipHorizontal, change.marks.flipVertical);
    EXPECT_TRUE(SamePixels(picture.thumbnail.get(), expected.get()));
    EXPECT_EQ(window.Actions(), (Lines{"SetBusyUnlessQuick", "RedrawAlbumEntries", "SetBusy(false)"}));
    ASSERT_EQ(window.Outcomes().size(), 1u);
    EXPECT_EQ(window.Outcomes()[0].work, WorkOutcome::Work::Thumbnails);
    EXPECT_FALSE(window.Outcomes()[0].cancelled);
    ASSERT_EQ(window.ProgressReports().size(), 1u);
    EXPECT_EQ(window.ProgressReports()[0].task, Progress::Task::Thumbnails);
    EXPECT_FALSE(project.cancelRequested);
  }
}

// Click after click, each job on a thread of its own: a worker started by one
// job's thread must not be what the next job asks, as the kernel ends it with
// the thread that started it.
TEST(ListThumbnails, EveryClickGetsItsThumbnailFromAWorker) {
  TempDir dir;
  WritePicture(dir / "a.png", 160, 96);
  CProject project;
  project.pool.program = GALVORA_BINARY_DIR "/galvora-worker";
  CProjectItem& picture = AddPicture(project, dir / "a.png");
  for (int click = 1; click <= 3; ++click) {
    SCOPED_TRACE(click);
    picture.thumbnail = Stand();
    project.RotateRight(&picture);
    project.StartRemakeListThumbnails({&picture});
    project.WaitForRun();
    const Bitmap expected = CProject::BuildThumbnail(dir / "a.png", picture.rotation, false, false);
    EXPECT_TRUE(SamePixels(picture.thumbnail.get(), expected.get()));
  }
}

TEST(ListThumbnails, NothingToDoLeavesTheWindowAlone) {
  TempDir dir;
  WritePicture(dir / "a.png", 160, 96);
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  CProjectItem& picture = AddPicture(project, dir / "a.png");
  CProjectItem& album = project.AddAlbum("/", "A");
  project.RemakeListThumbnails({});
  project.listThumbnails = false;  // galvora-cli shows no list
  project.RotateLeft(&picture);
  project.RemakeListThumbnails({&picture});
  project.StartRemakeListThumbnails({&picture});
  EXPECT_FALSE(project.IsRunActive());
  EXPECT_FALSE(picture.thumbnail);
  project.listThumbnails = true;
  project.RemakeListThumbnails({&album});
  EXPECT_FALSE(album.thumbnail);
  EXPECT_TRUE(window.ProgressReports().empty());
}

TEST(ListThumbnails, GoOnlyToAPictureThatStillHasTheirMarks) {
  TempDir dir;
  WritePicture(dir / "a.png", 160, 96);
  WritePicture(dir / "b.png", 160, 96);
  const struct {
    const char* name;
    std::function<void(CProject&, CProjectItem&)> meddle;
    bool taken;
  } cases[] = {
      {"left alone", [](CProject&, CProjectItem&) {}, true},
      {"turned again", [](CProject& project, CProjectItem& picture) { project.RotateLeft(&picture); }, false},
      {"mirrored", [](CProject& project, CProjectItem& picture) { project.ToggleFlipVertical(&picture); }, false},
      {"turned round to the same marks",
       [](CProject& project, CProjectItem& picture) {
         project.RotateLeft(&picture);
         project.RotateRight(&picture);
       },
       true},
      {"another file in its place", [&dir](CProject&, CProjectItem& picture) { picture.filePath = dir / "b.png"; }, false},
      {"removed", [](CProject& project, CProjectItem& picture) { project.RemoveImage(&picture); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProject project;
    MeddlingWindow window;
    project.window = &window;
    CProjectItem& picture = AddPicture(project, dir / "a.png");
    CProjectItem& other = AddPicture(project, dir / "b.png");
    picture.thumbnail = Stand();
    const FIBITMAP* before = picture.thumbnail.get();
    project.RotateLeft(&picture);
    project.RotateLeft(&other);
    window.meddle = [&] { c.meddle(project, picture); };
    project.RemakeListThumbnails({&picture, &other});
    if (c.name != std::string("removed")) {
      EXPECT_EQ(picture.thumbnail.get() != before, c.taken);
    }
    EXPECT_TRUE(other.thumbnail);  // the job goes on with the next picture
    EXPECT_FALSE(window.Outcomes().at(0).cancelled);
  }
}

TEST(ListThumbnails, StopEndsTheJobWhileAWorkerHangsOnAFile) {
  TempDir dir;
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  project.pool.program = kTestWorker;
  project.pool.workers = 1;
  project.pool.secondsPerPicture = 30;  // given up only after two minutes
  CProjectItem& hanging = AddPicture(project, dir / "hang-trigger.jpg");
  CProjectItem& next = AddPicture(project, dir / "next.jpg");
  hanging.thumbnail = Stand();
  next.thumbnail = Stand();
  project.RotateLeft(&hanging);
  project.RotateLeft(&next);

  project.StartRemakeListThumbnails({&hanging, &next});
  ASSERT_TRUE(WaitUntil([&] { return !window.ProgressReports().empty(); }, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the worker is in the file by now
  EXPECT_TRUE(project.IsRunActive());
  EXPECT_EQ(project.JobState(), JobFrame::State::Running);
  const Clock::time_point stopped = Clock::now();
  project.RequestCancel();
  project.WaitForRun();
  EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(10));

  ASSERT_EQ(window.Outcomes().size(), 1u);
  EXPECT_EQ(window.Outcomes()[0].work, WorkOutcome::Work::Thumbnails);
  EXPECT_TRUE(window.Outcomes()[0].cancelled);
  EXPECT_EQ(window.Actions().back(), "SetBusy(false)");
  // Neither keeps a thumbnail that shows it unturned.
  EXPECT_FALSE(hanging.thumbnail);
  EXPECT_FALSE(next.thumbnail);
  EXPECT_EQ(window.ProgressReports().size(), 2u);
  EXPECT_FALSE(project.cancelRequested);
  EXPECT_EQ(project.JobState(), JobFrame::State::Idle);
}

TEST(ListThumbnails, WaitBehindAnActiveJobUnlessStopDropsThem) {
  TempDir dir;
  WritePicture(dir / "a.png", 160, 96);
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "let run");
    CProject project;
    RecordingWindowActions window;
    project.window = &window;
    CProjectItem& picture = AddPicture(project, dir / "a.png");
    picture.thumbnail = Stand();
    const FIBITMAP* before = picture.thumbnail.get();
    std::promise<void> gate;
    ASSERT_TRUE(project.StartWorker([&] {
      project.RunJob(WorkOutcome::Work::Import, nullptr, [&] { gate.get_future().wait(); });
    }));
    project.RotateRight(&picture);
    project.StartRemakeListThumbnails({&picture});
    project.ToggleFlipHorizontal(&picture);
    project.StartRemakeListThumbnails({&picture});
    EXPECT_FALSE(project.StartWorker([] {}));  // still one job at a time
    if (stop) project.RequestCancel();
    gate.set_value();
    project.WaitForRun();
    EXPECT_FALSE(project.IsRunActive());

    std::vector<WorkOutcome::Work> works;
    for (const WorkOutcome& outcome : window.Outcomes()) works.push_back(outcome.work);
    if (stop) {
      EXPECT_EQ(works, std::vector{WorkOutcome::Work::Import});
      EXPECT_EQ(picture.thumbnail.get(), before);
      continue;
    }
    // Both waiting jobs make the thumbnail of the marks as they are when it starts.
    EXPECT_EQ(works, (std::vector{WorkOutcome::Work::Import, WorkOutcome::Work::Thumbnails, WorkOutcome::Work::Thumbnails}));
    const Bitmap expected = CProject::BuildThumbnail(dir / "a.png", 270, true, false);
    EXPECT_TRUE(SamePixels(picture.thumbnail.get(), expected.get()));
  }
}

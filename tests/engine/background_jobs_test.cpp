// Every background job goes through the one job frame: started on the worker
// with the cancel token cleared, Stop ends it early, and at its end the token
// is cleared, the window is unlocked and told the outcome once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "model/project.h"
#include "project_fixture.h"
#include "support/test_support.h"

namespace {

using namespace engine_fixture;
using testing_support::RecordingWindowActions;
using testing_support::TempDir;
using testing_support::WritePicture;

// Presses Stop at the job's first progress report, as a user would.
class StopAtFirstProgress : public RecordingWindowActions {
 public:
  explicit StopAtFirstProgress(CProject& project) : project_(project) {}
  void ReportProgress(const Progress& progress) override {
    RecordingWindowActions::ReportProgress(progress);
    if (stop && !stopped_.exchange(true)) project_.RequestCancel();
  }
  bool stop = false;

 private:
  CProject& project_;
  std::atomic<bool> stopped_{false};
};

struct JobCase {
  const char* name;
  WorkOutcome::Work kind;
  // Prepares `project` below `dir` and starts the job on the worker.
  std::function<bool(CProject& project, const TempDir& dir)> start;
};

const JobCase kJobs[] = {
    {"add files", WorkOutcome::Work::Import,
     [](CProject& project, const TempDir& dir) {
       WritePicture(dir / "a.jpg", 40, 30);
       WritePicture(dir / "b.jpg", 40, 30);
       return project.StartImportFiles({dir / "a.jpg", dir / "b.jpg"}, "/");
     }},
    {"add folder", WorkOutcome::Work::Import,
     [](CProject& project, const TempDir& dir) {
       WritePicture(dir / "a.jpg", 40, 30);
       WritePicture(dir / "b.jpg", 40, 30);
       return project.StartImportFolder({dir.path(), false, false, 0}, "/");
     }},
    {"check of an opened project", WorkOutcome::Work::Import,
     [](CProject& project, const TempDir& dir) {
       AddImageItem(project, "/", dir / "a.jpg");
       AddImageItem(project, "/", dir / "b.jpg");
       return project.StartReimportOpenedPictures();
     }},
    {"run", WorkOutcome::Work::Run,
     [](CProject& project, const TempDir& dir) {
       PrepareRun(project, dir.path(), 3001);
       AddImageItem(project, "/", dir / "a.jpg");
       AddImageItem(project, "/", dir / "b.jpg");
       return project.OnCreateProject().outcome == CProject::CreateResult::Outcome::Started;
     }},
};

TEST(BackgroundJobs, EachKindEndsWithOneOutcomeAndAClearedToken) {
  for (const JobCase& job : kJobs) {
    for (const bool stop : {false, true}) {
      SCOPED_TRACE(std::string(job.name) + (stop ? ", stopped" : ""));
      TempDir dir;
      CProject project;
      StopAtFirstProgress window(project);
      window.stop = stop;
      project.window = &window;
      project.cancelRequested = true;  // left over: starting a job clears it
      ASSERT_TRUE(job.start(project, dir));
      project.WaitForRun();

      const auto outcomes = window.Outcomes();
      ASSERT_EQ(outcomes.size(), 1u);
      EXPECT_EQ(outcomes[0].work, job.kind);
      EXPECT_EQ(outcomes[0].cancelled, stop);
      EXPECT_FALSE(project.cancelRequested);
      EXPECT_FALSE(project.IsRunActive());
      EXPECT_EQ(project.JobState(), JobFrame::State::Idle);
      const auto actions = window.Actions();
      ASSERT_FALSE(actions.empty());
      EXPECT_EQ(actions.back(), job.kind == WorkOutcome::Work::Run ? "SetCreateEnabled(true)" : "SetBusy(false)");
      // Stopped at the first picture, the second is never taken.
      if (stop && job.kind == WorkOutcome::Work::Import) {
        EXPECT_LE(window.ProgressReports().size(), 1u);
      }
    }
  }
}

TEST(BackgroundJobs, OneAtATime) {
  TempDir dir;
  CProject project;
  std::atomic<bool> release{false};
  ASSERT_TRUE(project.StartWorker([&] {
    while (!release) std::this_thread::yield();
  }));
  EXPECT_TRUE(project.IsRunActive());
  EXPECT_FALSE(project.StartImportFiles({dir / "a.jpg"}, "/"));
  EXPECT_EQ(project.OnCreateProject().outcome, CProject::CreateResult::Outcome::RunActive);
  release = true;
  project.WaitForRun();
  EXPECT_FALSE(project.IsRunActive());
}

// A job that ends without the window (galvora-cli, a caller that waits) clears
// the token all the same, and a job with nothing to do leaves the window alone.
TEST(BackgroundJobs, DirectCallsClearTheTokenToo) {
  TempDir dir;
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  project.cancelRequested = true;
  project.ImportFiles({}, "/");
  EXPECT_FALSE(project.cancelRequested);
  EXPECT_TRUE(window.Actions().empty());
  EXPECT_TRUE(window.Outcomes().empty());

  WritePicture(dir / "a.jpg", 40, 30);
  project.cancelRequested = true;
  project.ImportFiles({dir / "a.jpg"}, "/");
  EXPECT_FALSE(project.cancelRequested);
  ASSERT_EQ(window.Outcomes().size(), 1u);
  EXPECT_TRUE(window.Outcomes()[0].cancelled);
  EXPECT_TRUE(project.items.empty());
}

}  // namespace

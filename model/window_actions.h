// The only way the core reaches a window. The Qt main window carries each action
// out on its user-interface thread while the worker waits; the command-line tool
// carries them out on the console; tests record them.
//
// Threads: every action may be called from the user-interface thread or from the
// project's one worker. From the worker, each action except ReportProgress is
// carried out on the user-interface thread while the worker waits, so that an
// action finds the window as the worker left it. ReportProgress is posted and
// returns at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "imaging/run_report.h"

struct Progress {
  enum class Task { Images, Pages, Import, Thumbnails };
  Task task = Task::Images;
  std::string stage;  // for images: the size being produced ("A", "B", "C")
  int index = 0;      // 1-based number of the current file
  int count = 0;      // files in this stage
  std::string file;   // the file being read or written
};

// How a run, an import or the list thumbnails after a change of marks ended,
// for the window's bottom row.
struct WorkOutcome {
  enum class Work { Run, Import, Thumbnails };
  Work work = Work::Run;
  bool cancelled = false;
  std::size_t problems = 0;  // failures in the run's or the import's report
  std::size_t notices = 0;   // its other entries

  static WorkOutcome Of(Work work, bool cancelled, const RunReport& report) {
    const std::size_t failures = report.Failures();
    return {work, cancelled, failures, report.Entries().size() - failures};
  }
};

class WindowActions {
 public:
  virtual ~WindowActions() = default;

  // Locks (true) or unlocks (false) the main window; only Stop stays usable.
  virtual void SetBusy(bool busy) = 0;
  // SetBusy(true) for a job that is over in a moment as a rule: a window may
  // show the lock only once the job has lasted longer, so that a quick job
  // does not flicker it. SetBusy(false) ends the job either way.
  virtual void SetBusyUnlessQuick() { SetBusy(true); }
  // The "Erstellen" button of the main window.
  virtual void SetCreateEnabled(bool enabled) = 0;
  // The busy animation of the create page.
  virtual void ShowAnimation(bool running) = 0;
  // The album page's views after an import changed the tree.
  virtual void RefreshAlbumViews() = 0;
  // The album page's entries drawn again after their list thumbnails were
  // handed over; the tree is as it was, and so is the selection.
  virtual void RedrawAlbumEntries() = 0;
  // The output page's summary after a run (reads the counters of CProject).
  virtual void ShowOutputSummary() = 0;
  // Points the output page's preview at a local file.
  virtual void PointPreview(const std::string& path) = 0;
  // Moves the main window to the next page (after a run: "Ausgabe").
  virtual void GoToNextPage() = 0;
  // Posted without waiting; may be called often.
  virtual void ReportProgress(const Progress& progress) = 0;
  // The output page's warning band; an empty text hides it.
  virtual void ShowWarning(const std::string& text) = 0;
  // The last action of a run or an import, after the window was unlocked.
  virtual void WorkFinished(const WorkOutcome& outcome) = 0;
  // Runs `change` where the views read the project (the user-interface thread)
  // while the caller waits. A worker changes the album tree only through it, so
  // no view ever reads `items` while they grow.
  virtual void HandOver(const std::function<void()>& change) = 0;
};

// Does nothing; the project's actions until a front end installs its own.
class NoWindowActions final : public WindowActions {
 public:
  void SetBusy(bool) override {}
  void SetCreateEnabled(bool) override {}
  void ShowAnimation(bool) override {}
  void RefreshAlbumViews() override {}
  void RedrawAlbumEntries() override {}
  void ShowOutputSummary() override {}
  void PointPreview(const std::string&) override {}
  void GoToNextPage() override {}
  void ReportProgress(const Progress&) override {}
  void ShowWarning(const std::string&) override {}
  void WorkFinished(const WorkOutcome&) override {}
  void HandOver(const std::function<void()>& change) override { change(); }
};

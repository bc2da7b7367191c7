// The only way the core reaches a window. The Qt main window carries each action
// out on its user-interface thread while the worker waits; the command-line tool
// carries them out on the console; tests record them.
#pragma once

#include <string>

struct Progress {
  enum class Task { Images, Pages, Import };
  Task task = Task::Images;
  std::string stage;  // for images: the size being produced ("A", "B", "C")
  int index = 0;      // 1-based number of the current file
  int count = 0;      // files in this stage
  std::string file;   // the file being read or written
};

class WindowActions {
 public:
  virtual ~WindowActions() = default;

  // Locks (true) or unlocks (false) the main window; only Stop stays usable.
  virtual void SetBusy(bool busy) = 0;
  // The "Erstellen" button of the main window.
  virtual void SetCreateEnabled(bool enabled) = 0;
  // The busy animation of the create page.
  virtual void ShowAnimation(bool running) = 0;
  // The album page's views after an import changed the tree.
  virtual void RefreshAlbumViews() = 0;
  // The output page's summary after a run (reads the counters of CProject).
  virtual void ShowOutputSummary() = 0;
  // Points the output page's preview at a local file.
  virtual void PointPreview(const std::string& path) = 0;
  // Moves the main window to the next page (after a run: "Ausgabe").
  virtual void GoToNextPage() = 0;
  // Posted without waiting; may be called often.
  virtual void ReportProgress(const Progress& progress) = 0;
};

// Does nothing; the project's actions until a front end installs its own.
class NoWindowActions final : public WindowActions {
 public:
  void SetBusy(bool) override {}
  void SetCreateEnabled(bool) override {}
  void ShowAnimation(bool) override {}
  void RefreshAlbumViews() override {}
  void ShowOutputSummary() override {}
  void PointPreview(const std::string&) override {}
  void GoToNextPage() override {}
  void ReportProgress(const Progress&) override {}
};

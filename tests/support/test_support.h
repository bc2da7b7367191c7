// Helpers shared by the tests: temporary folders, pictures made by code, a
// recorder of window actions.
#pragma once

#include <FreeImage.h>

#include <mutex>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "model/window_actions.h"

namespace testing_support {

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes. path() ends with "/".
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// A 24-bit picture of the given size with a gradient and a marker in the
// top-left quarter, so that rotations and flips can be told apart.
Bitmap MakePicture(int width, int height);

// Saves MakePicture(width, height) as `path` in the format its name implies.
void WritePicture(const std::string& path, int width, int height);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Runs a command line through /bin/sh and returns its standard output;
// `status` receives the exit status.
std::string RunCommand(const std::string& commandLine, int* status = nullptr);

// Quotes a text for /bin/sh.
std::string ShellQuote(const std::string& text);

// Keeps FreeImage initialised for a whole test program.
void EnsureFreeImage();

class RecordingWindowActions : public WindowActions {
 public:
  void SetBusy(bool busy) override { Record(busy ? "SetBusy(true)" : "SetBusy(false)"); }
  void SetBusyUnlessQuick() override { Record("SetBusyUnlessQuick"); }
  void SetCreateEnabled(bool enabled) override {
    Record(enabled ? "SetCreateEnabled(true)" : "SetCreateEnabled(false)");
  }
  void ShowAnimation(bool running) override {
    Record(running ? "ShowAnimation(true)" : "ShowAnimation(false)");
  }
  void RefreshAlbumViews() override { Record("RefreshAlbumViews"); }
  void RedrawAlbumEntries() override { Record("RedrawAlbumEntries"); }
  void ShowOutputSummary() override { Record("ShowOutputSummary"); }
  void PointPreview(const std::string& path) override { Record("PointPreview(" + path + ")"); }
  void GoToNextPage() override { Record("GoToNextPage"); }
  void ReportProgress(const Progress& progress) override {
    std::lock_guard lock(mutex_);
    progress_.push_back(progress);
  }
  void ShowWarning(const std::string& text) override { Record("ShowWarning(" + text + ")"); }
  void WorkFinished(const WorkOutcome& outcome) override {
    std::lock_guard lock(mutex_);
    outcomes_.push_back(outcome);
  }
  void HandOver(const std::function<void()>& change) override { change(); }

  std::vector<std::string> Actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
  }
  std::vector<Progress> ProgressReports() const {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  std::vector<WorkOutcome> Outcomes() const {
    std::lock_guard lock(mutex_);
    return outcomes_;
  }

 private:
  void Record(std::string action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> actions_;
  std::vector<Progress> progress_;
  std::vector<WorkOutcome> outcomes_;
};

}  // namespace testing_support

// The window actions of galvora-cli: there is no window, so locking means
// nothing and progress goes to stderr, as a bar on a terminal and as plain
// lines otherwise.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "model/window_actions.h"

namespace cli {

class ConsoleWindow final : public WindowActions {
 public:
  ConsoleWindow(std::FILE* stream, bool terminal, bool quiet);

  void SetBusy(bool) override {}
  void SetCreateEnabled(bool) override {}
  void ShowAnimation(bool) override {}
  void RefreshAlbumViews() override {}
  void RedrawAlbumEntries() override {}
  void ShowOutputSummary() override {}
  void PointPreview(const std::string& path) override;
  void GoToNextPage() override {}
  void ReportProgress(const Progress& progress) override;
  // The run prints its warnings itself at its end.
  void ShowWarning(const std::string&) override {}
  void WorkFinished(const WorkOutcome&) override {}
  void HandOver(const std::function<void()>& change) override { change(); }

  // Ends a progress bar line so that what follows starts on a fresh line.
  void Finish();
  const std::string& previewPath() const { return previewPath_; }

 private:
  std::string BarLine(const Progress& progress, double perSecond) const;

  std::FILE* stream_;
  bool terminal_;
  bool quiet_;
  std::mutex mutex_;
  std::string stage_;
  std::chrono::steady_clock::time_point stageStart_;
  bool barShown_ = false;
  std::string previewPath_;
};

}  // namespace cli

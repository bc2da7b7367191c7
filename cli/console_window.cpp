// The window actions of galvora-cli on the console: the run's progress on
// stderr, as a bar on a terminal and as plain lines otherwise.
#include "cli/console_window.h"

#include <cmath>

namespace cli {
namespace {

// Width of the bar in characters; the filled part is index * 24 / count, so 6 of 12 fills 12
// characters.
constexpr int kBarWidth = 24;

// Rounds to whole seconds and prints minutes:seconds with no hours, so 125.4 gives "2:05" and 3700
// gives "61:40".
std::string Clock(double seconds) {
  const long total = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

// Used both as the label and as the stage key in ReportProgress; for images it includes
// progress.stage, so each size starts a new stage and restarts the rate clock.
std::string StageName(const Progress& progress) {
  switch (progress.task) {
    case Progress::Task::Images: return "size " + progress.stage;
    case Progress::Task::Pages: return "pages";
    case Progress::Task::Import: return "reading";
    case Progress::Task::Thumbnails: return "thumbnails";
  }
  return {};
}

// The part after the last '/', or the whole path when there is none.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ConsoleWindow::ConsoleWindow(std::FILE* stream, bool terminal, bool quiet)
    : stream_(stream), terminal_(terminal), quiet_(quiet) {}

void ConsoleWindow::PointPreview(const std::string& path) {
  std::lock_guard lock(mutex_);
  previewPath_ = path;
}

std::string ConsoleWindow::BarLine(const Progress& progress, double perSecond) const {
  // A count of 0 is taken as 1 so the division cannot be by zero.
  const int count = std::max(progress.count, 1);
  const int filled = progress.index * kBarWidth / count;
  // The leading "\r" puts the cursor back at the start, so each bar overwrites the one before it
  // on the same line.
  std::string line = "\r" + StageName(progress) + " [" + std::string(filled, '#') +
                     std::string(kBarWidth - filled, '.') + "] " + std::to_string(progress.index) + "/" +
                     std::to_string(progress.count);
  // Remaining time is (count - index) / perSecond, so 40 left at 2.0/s gives 20 seconds, shown as
  // "0:20"; without a rate there is no estimate.
  if (perSecond > 0) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "  %.1f/s  %s left", perSecond,
                  Clock((progress.count - progress.index) / perSecond).c_str());
    line += rate;
  }
  std::string name = FileName(progress.file);
  // Long names are cut to 27 characters plus "...", 30 in all; "\033[K" clears what a longer
  // earlier line left to the right.
  if (name.size() > 30) name = name.substr(0, 27) + "...";
  return line + "  " + name + "\033[K";
}

void ConsoleWindow::ReportProgress(const Progress& progress) {
  if (quiet_) return;
  std::lock_guard lock(mutex_);
  const std::string stage = StageName(progress);
  const auto now = std::chrono::steady_clock::now();
  // On a new stage the clock restarts, and a newline ends the previous bar so that it stays
  // visible above the new one.
  if (stage != stage_) {
    stage_ = stage;
    stageStart_ = now;
    if (barShown_) std::fputc('\n', stream_);
    barShown_ = false;
  }
  // Not a terminal: one plain line per report, with no bar, rate or estimate.
  if (!terminal_) {
    std::fprintf(stream_, "%s %d/%d %s\n", stage.c_str(), progress.index, progress.count, progress.file.c_str());
    return;
  }
  const double seconds = std::chrono::duration<double>(now - stageStart_).count();
  // The clock starts at the stage's first report, so only index - 1 items count toward the rate;
  // 11 reached after 5 seconds gives 2.0/s. The first report has no rate.
  const double perSecond = progress.index > 1 && seconds > 0 ? (progress.index - 1) / seconds : 0;
  std::fputs(BarLine(progress, perSecond).c_str(), stream_);
  // The bar line ends without a newline, so it is flushed to show at once.
  std::fflush(stream_);
  barShown_ = true;
}

// Called after the run so that later output does not land on the bar's line.
void ConsoleWindow::Finish() {
  std::lock_guard lock(mutex_);
  if (barShown_) std::fputc('\n', stream_);
  barShown_ = false;
}

}  // namespace cli

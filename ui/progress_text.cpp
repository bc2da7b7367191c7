// Progress line and time estimate.
#include "ui/progress_text.h"

#include <cmath>

namespace {

QString StageText(const Progress& progress) {
  switch (progress.task) {
    case Progress::Task::Images:
      return QString::fromUtf8("Größe %1: Bild").arg(QString::fromStdString(progress.stage));
    case Progress::Task::Pages: return "Seiten: Seite";
    case Progress::Task::Import: return "Import: Bild";
    case Progress::Task::Thumbnails: return "Vorschaubilder: Bild";
  }
  return {};
}

QString TimeLeftText(int seconds) {
  // Under a minute the seconds round up to a multiple of five, at least 5 (12 s gives 16/5*5 = 15,
  // 0 s gives 5); from a minute on they round to the nearest minute (89 s gives 1 min, 90 s gives
  // 2 min).
  if (seconds < 60) return QString("noch etwa %1 s").arg(std::max(5, (seconds + 4) / 5 * 5));
  return QString("noch etwa %1 min").arg((seconds + 30) / 60);
}

}  // namespace

std::optional<int> EstimateSecondsLeft(int index, int count, double elapsedSeconds) {
  // Only the files before the current one count as finished, so with index 1 there is nothing to
  // average and no estimate is given; a total below the index, including an unknown total of 0,
  // also gives none.
  const int done = index - 1;
  if (done < 1 || count < index || elapsedSeconds <= 0) return std::nullopt;
  // Average time per finished file times the files not yet finished: index 11 of 100 after 50 s
  // gives done 10, 5 s each, 90 left, so 450 s.
  return static_cast<int>(std::lround(elapsedSeconds / done * (count - done)));
}

QString ProgressText(const Progress& progress, std::optional<int> secondsLeft) {
  QString text = StageText(progress) + QString(" %1").arg(progress.index);
  if (progress.count <= 0) return text;
  text += QString(" von %1").arg(progress.count);
  if (secondsLeft) text += QString::fromUtf8(" \u2013 ") + TimeLeftText(*secondsLeft);
  return text;
}

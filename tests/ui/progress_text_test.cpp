// The German progress line and its time estimate.
#include <QTest>

#include "ui/progress_text.h"
#include "ui/support/ui_fixture.h"

// Registers Progress with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Progress)

class ProgressTextTest : public QObject {
  Q_OBJECT
 private slots:
  // The expected lines show how the time is written: 130 s becomes "2 min", and seconds go up to
  // the next five, so 41 s becomes "45 s" and 1 s becomes "5 s". Pages and Import have no size
  // name, so they lose the "Größe" prefix. A total of 0 drops both "von N" and the time, even when
  // seconds are given.
  void lineNamesStageCountAndTimeLeft_data() {
    QTest::addColumn<Progress>("progress");
    QTest::addColumn<int>("secondsLeft");  // -1: not known yet
    QTest::addColumn<QString>("line");
    using Task = Progress::Task;
    QTest::newRow("size B, minutes") << Progress{Task::Images, "B", 12, 340, "/a.jpg"} << 130
                                     << "Größe B: Bild 12 von 340 – noch etwa 2 min";
    QTest::newRow("first picture") << Progress{Task::Images, "A", 1, 10, "/a.jpg"} << -1
                                   << "Größe A: Bild 1 von 10";
    QTest::newRow("seconds in fives") << Progress{Task::Pages, "", 3, 20, "p.htm"} << 41
                                      << "Seiten: Seite 3 von 20 – noch etwa 45 s";
    QTest::newRow("almost done") << Progress{Task::Images, "C", 9, 10, "/a.jpg"} << 1
                                 << "Größe C: Bild 9 von 10 – noch etwa 5 s";
    QTest::newRow("unknown total") << Progress{Task::Import, "", 7, 0, "/b.jpg"} << 30 << "Import: Bild 7";
  }
  void lineNamesStageCountAndTimeLeft() {
    QFETCH(Progress, progress);
    QFETCH(int, secondsLeft);
    QFETCH(QString, line);
    // The -1 marker of the data column becomes an empty optional, the case where no time is known
    // yet.
    const std::optional<int> left = secondsLeft < 0 ? std::nullopt : std::optional<int>(secondsLeft);
    QCOMPARE(ProgressText(progress, left), line);
  }

  // The index counts from 1, so index - 1 files are finished. In "one done", 1 file took 2.0 s, so
  // 2 s each for the 99 left gives 198. In "half done", 50 files took 50 s, so 1 s each for the 50
  // left gives 50. No finished file, a total of 0 or no elapsed time gives no estimate.
  void estimateWaitsForTheFirstFinishedFile_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("expected");  // -1: no estimate
    QTest::newRow("nothing done") << 1 << 100 << 5.0 << -1;
    QTest::newRow("one done") << 2 << 100 << 2.0 << 198;
    QTest::newRow("half done") << 51 << 100 << 50.0 << 50;
    QTest::newRow("unknown total") << 5 << 0 << 4.0 << -1;
    QTest::newRow("no time yet") << 5 << 10 << 0.0 << -1;
  }
  void estimateWaitsForTheFirstFinishedFile() {
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(double, elapsed);
    QFETCH(int, expected);
    // value_or(-1) maps an absent estimate onto the -1 the expected column uses.
    QCOMPARE(EstimateSecondsLeft(index, count, elapsed).value_or(-1), expected);
  }
};

GALVORA_UI_TEST_MAIN(ProgressTextTest)
#include "progress_text_test.moc"

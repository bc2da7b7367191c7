// The window program's start: one running copy, the screen's dots per inch,
// the "already running" message and the exit status.
#include <QTest>

#include "model/program_start.h"
#include "model/project.h"
#include "platform/single_instance.h"
#include "ui/main_window.h"
#include "ui/support/ui_fixture.h"
#include "ui/window_startup.h"

using ui_testing::AskedDialog;

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  // Six rows: the lock free or held, each at ratios 1.0, 1.25 and 2.0. The expected dots per inch
  // are 96, 120 and 120, so a ratio of 2.0 also expects 120, not 192.
  void startsOnceAtEveryPixelRatio_data() {
    QTest::addColumn<bool>("lockHeld");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("dpi");
    for (const bool held : {false, true}) {
      for (const auto& [ratio, dpi] : {std::pair{1.0, 96}, {1.25, 120}, {2.0, 120}}) {
        const QString name = QString("%1 at %2").arg(held ? "held" : "free").arg(ratio);
        QTest::newRow(name.toUtf8()) << held << ratio << dpi;
      }
    }
  }
  void startsOnceAtEveryPixelRatio() {
    QFETCH(bool, lockHeld);
    QFETCH(double, ratio);
    QFETCH(int, dpi);
    ui_testing::UiFixture fixture;
    std::optional<platform::SingleInstanceLock> other;
    // Holding the lock under kSingleInstanceName here makes StartProgram find the lock already
    // taken.
    if (lockHeld) other = platform::SingleInstanceLock::Acquire(std::string(kSingleInstanceName));
    QCOMPARE(other.has_value(), lockHeld);

    int windowsShown = 0;
    // The callback counts each window shown and closes it at once, so StartProgram can return its
    // status.
    WindowStartup startup(fixture.dialogs, fixture.services.openWithDesktop, ratio, [&](CGalvoraDlg& window) {
      ++windowsShown;
      QCOMPARE(window.windowTitle(), QString("Ostrel Galvora 2.03"));
      window.close();
    });
    CProject project;
    const int status = StartProgram(project, ui_testing::BuildFolder() + "galvora", startup);
    QCOMPARE(status, 0);
    // With the lock held, no window opens. The only trace is one Information message, and the
    // status is still 0.
    if (lockHeld) {
      QCOMPARE(windowsShown, 0);
      QCOMPARE(fixture.dialogs.asked.size(), std::size_t{1});
      const AskedDialog& message = fixture.dialogs.asked.front();
      QCOMPARE(int(message.kind), int(AskedDialog::Kind::Information));
      QCOMPARE(message.caption, QString("Galvora"));
      QCOMPARE(message.text, QString("The program \"Ostrel Galvora\" is already running."));
      return;
    }
    QCOMPARE(windowsShown, 1);
    QVERIFY(fixture.dialogs.asked.empty());
    QCOMPARE(project.screenDpi, dpi);
    QCOMPARE(project.appFolder, ui_testing::BuildFolder());
  }
};

GALVORA_UI_TEST_MAIN(StartupTest)
#include "startup_test.moc"

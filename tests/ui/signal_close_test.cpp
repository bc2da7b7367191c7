// SIGTERM and SIGINT end the window as its close box does, also while a
// dialog waits for an answer, and the program then ends with status 0.
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "ui/signal_close.h"
#include "ui/support/ui_fixture.h"

namespace {

// Whether process `pid` has its own handler for `signal` (SigCgt in /proc).
bool CatchesSignal(qint64 pid, int signal) {
  // The SigCgt line of /proc/<pid>/status is a hexadecimal mask of caught signals. A process that
  // is gone, or a missing /proc, counts as not catching.
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    // mid(7) skips the seven characters of "SigCgt:". Signal n is bit n - 1, so SIGTERM (15) is
    // bit 14, the value 0x4000.
    const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
    return (mask >> (signal - 1)) & 1;
  }
  return false;
}

}  // namespace

class SignalCloseTest : public QObject {
  Q_OBJECT
 private slots:
  void signalEndsAnOpenDialogThenClosesTheWindow_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
  }
  void signalEndsAnOpenDialogThenClosesTheWindow() {
    QFETCH(int, signal);
    QWidget window;
    SignalClose closer(window);
    window.show();
    QDialog dialog(&window);
    // The signal is raised 50 ms after exec() starts its loop. The dialog must come back Rejected
    // first, and only then does the window close.
    QTimer::singleShot(50, [signal] { raise(signal); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QTRY_VERIFY(!window.isVisible());
  }

  void programEndsWithStatusZeroOnSigterm() {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each folder lives in the temporary directory with owner-only access, the 0700 mode the XDG
    // base directory rules ask of the runtime folder.
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
      const QString path = home.filePath(folder);
      QVERIFY(QDir().mkpath(path));
      QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      environment.insert(folder, path);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(ui_testing::BuildFolder() + "galvora"), {});
    QVERIFY(program.waitForStarted());
    // SIGTERM is sent only once the program has installed its handler. Before that, the default
    // action would end it without the normal exit and status 0 checked below.
    QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(program.processId(), SIGTERM), 60000);
    program.terminate();
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

GALVORA_UI_TEST_MAIN(SignalCloseTest)
#include "signal_close_test.moc"

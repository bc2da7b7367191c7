// The main window: moving between pages, the bottom buttons, the busy state
// from a worker, closing during a run, the top bar's commands and the keys.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "model/project.h"
#include "support/test_support.h"
#include "ui/link_static.h"
#include "ui/main_window.h"
#include "ui/page_factory.h"
#include "ui/report_view.h"
#include "ui/support/recording_page.h"
#include "ui/support/ui_fixture.h"
#include "ui/tab_ctrl.h"

using ui_testing::AskedDialog;
using ui_testing::RecordingPage;

namespace {

// A window on recording pages, shown.
struct Window {
  // Builds the window on recording pages that share the calls list, shows and activates it, and
  // waits until it is active so key events reach it. The start-up records are then cleared so a
  // test sees only its own calls.
  explicit Window(ui_testing::UiFixture& fixture)
      : calls(std::make_shared<QStringList>()),
        window(fixture.services, ui_testing::RecordingPages(calls)) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    calls->clear();
  }
  // The cast holds because the window was built from RecordingPages.
  RecordingPage* page(int index) const { return static_cast<RecordingPage*>(window.page(index)); }
  // isVisibleTo asks about the button's own visibility within the window, independent of whether
  // the window is on screen.
  bool Visible(const QString& label) const { return window.button(label)->isVisibleTo(&window); }

  // Shared with every recording page; each entry reads "index:Method", such as "4:PageEntered".
  std::shared_ptr<QStringList> calls;
  CGalvoraDlg window;
};

// Runs `work` on a thread of its own while this thread keeps carrying out events.
void OnOtherThread(const std::function<void()>& work) {
  // The flag is atomic because the worker writes it while this thread polls it. Events are
  // processed every 10 ms so any window call the worker makes that waits for this thread can be
  // served; join only follows once the work is done.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // The window registers itself as the project's WindowActions, the object a worker calls through.
  void startsOnTheProjectPageWithTitleAndTabs() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    QCOMPARE(w.window.windowTitle(), QString("Ostrel Galvora 2.03"));
    QCOMPARE(w.window.currentPage(), 0);
    QCOMPARE(w.window.tabControl()->count(), kPageCount);
    for (int index = 0; index < kPageCount; ++index) {
      QCOMPARE(w.window.tabControl()->tabText(index), QString(kPageTitles[static_cast<std::size_t>(index)]));
    }
    QVERIFY(!w.Visible("Stop"));
    QCOMPARE(fixture.project.window, static_cast<WindowActions*>(&w.window));
  }

  // Zurück is missing only on the first page. The forward button reads Weiter, except on the
  // create page, where it is Erstellen, and on the output page, where it is Öffnen.
  void eachPageShowsItsBottomButtons_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("project") << 0 << QStringList{"Weiter"};
    QTest::newRow("image settings") << 1 << QStringList{"Zurück", "Weiter"};
    QTest::newRow("project settings") << 2 << QStringList{"Zurück", "Weiter"};
    QTest::newRow("albums") << 3 << QStringList{"Zurück", "Weiter"};
    QTest::newRow("create") << 4 << QStringList{"Zurück", "Erstellen"};
    QTest::newRow("output") << 5 << QStringList{"Zurück", "Öffnen"};
  }
  void eachPageShowsItsBottomButtons() {
    QFETCH(int, index);
    QFETCH(QStringList, shown);
    ui_testing::UiFixture fixture;
    Window w(fixture);
    w.window.GoToPage(index);
    QCOMPARE(w.window.currentPage(), index);
    // Every one of the four buttons is checked both ways: a hidden button must also be disabled.
    for (const QString label : {"Zurück", "Weiter", "Erstellen", "Öffnen"}) {
      QCOMPARE(w.Visible(label), shown.contains(label));
      QCOMPARE(w.window.button(label)->isEnabled(), shown.contains(label));
    }
  }

  // OnBack on page 0 stays there. kPageCount + 1 calls to OnNext overshoot and stop at kPageCount
  // - 1, and one step back from there reaches kPageCount - 2.
  void backAndNextStopAtTheEnds() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    w.window.OnBack();
    QCOMPARE(w.window.currentPage(), 0);
    for (int step = 1; step <= kPageCount + 1; ++step) w.window.OnNext();
    QCOMPARE(w.window.currentPage(), kPageCount - 1);
    w.window.OnBack();
    QCOMPARE(w.window.currentPage(), kPageCount - 2);
  }

  // Reaching the create page by Weiter from page 3 or by the tab from page 0 gives the same
  // records: pages 1 and 2 hand in their values, then page 4 is told it was entered. Erstellen
  // then runs page 4's command.
  void createPageTakesTheSettingsOnEntryByButtonOrTab() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    const QStringList entry{"1:TakeValues", "2:TakeValues", "4:PageEntered"};
    w.window.GoToPage(3);
    w.calls->clear();
    QTest::mouseClick(w.window.button("Weiter"), Qt::LeftButton);
    QCOMPARE(*w.calls, entry);
    w.window.GoToPage(0);
    w.calls->clear();
    w.window.tabControl()->setCurrentIndex(kCreatePageIndex);
    QCOMPARE(*w.calls, entry);
    QVERIFY(w.Visible("Erstellen"));
    QTest::mouseClick(w.window.button("Erstellen"), Qt::LeftButton);
    QCOMPARE(w.calls->last(), QString("4:RunPageCommand"));
  }

  // SetBusy comes from another thread. Afterwards every link button except Stop is disabled, along
  // with the tab bar and the free page control. The control page 0 locked beforehand must still be
  // locked once busy ends.
  void busyFromAWorkerLeavesOnlyStopAndKeepsLockedControlsLocked() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    QCheckBox* locked = w.page(0)->control();
    locked->setEnabled(false);  // as a template locks a control
    QCheckBox* free = w.page(1)->control();

    OnOtherThread([&] { w.window.SetBusy(true); });
    for (CLinkStatic2* button : w.window.findChildren<CLinkStatic2*>()) {
      QCOMPARE(button->isEnabled(), button->text() == "Stop");
    }
    QVERIFY(w.Visible("Stop"));
    QVERIFY(!w.window.tabControl()->isEnabled());
    QVERIFY(!free->isEnabled());

    // QTRY_VERIFY processes events while it waits, so three 1 ms ticks arriving proves the event
    // loop keeps running during busy.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    QTRY_VERIFY(ticks >= 3);

    // Stop sets the project's cancel flag, hides itself and shows the cancelling note.
    QTest::mouseClick(w.window.button("Stop"), Qt::LeftButton);
    QVERIFY(fixture.project.cancelRequested);
    QVERIFY(!w.Visible("Stop"));
    QCOMPARE(w.window.noteText(), QString("Wird abgebrochen …"));

    OnOtherThread([&] { w.window.SetBusy(false); });
    QVERIFY(free->isEnabled());
    QVERIFY(!locked->isEnabled());
    QVERIFY(w.window.button("Neues Projekt")->isEnabled());
    QVERIFY(!w.Visible("Stop"));
  }

  // Progress from a worker reaches the GUI later, so QTRY_COMPARE waits for it. Task Images, size
  // "B", item 1 of 340 gives "Größe B: Bild 1 von 340" and a bar maximum of 340; Import with a
  // total of 0 gives "Import: Bild 7" and a maximum of 0.
  void progressFromAWorkerFillsTheBottomRow() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    w.window.SetBusy(true);
    OnOtherThread([&] { w.window.ReportProgress({Progress::Task::Images, "B", 1, 340, "/a.jpg"}); });
    QTRY_COMPARE(w.window.noteText(), QString("Größe B: Bild 1 von 340"));
    QVERIFY(w.window.progressBar()->isVisibleTo(&w.window));
    QCOMPARE(w.window.progressBar()->maximum(), 340);
    w.window.ReportProgress({Progress::Task::Import, "", 7, 0, "/b.jpg"});
    QTRY_COMPARE(w.window.noteText(), QString("Import: Bild 7"));
    QCOMPARE(w.window.progressBar()->maximum(), 0);  // a moving bar
    w.window.SetBusy(false);
    QVERIFY(!w.window.progressBar()->isVisibleTo(&w.window));
  }

  // An outcome counting 2 problems shows "2 Dateien mit Fehlern" and reaches page 0 exactly once.
  // The first QPushButton child is taken to be the details button.
  void runWithProblemsOffersItsReport() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    fixture.project.report.Add("/in/a.jpg", "/out/a.jpg", "cannot read");
    fixture.project.report.Add("/in/b.jpg", "/out/b.jpg", "cannot write");
    OnOtherThread([&] { w.window.WorkFinished({WorkOutcome::Work::Run, false, 2}); });
    QCOMPARE(w.window.noteText(), QString("2 Dateien mit Fehlern"));
    QCOMPARE(w.calls->count("0:WorkFinished"), 1);
    auto* details = w.window.findChild<QPushButton*>();
    QVERIFY(details && details->isVisibleTo(&w.window));
    int rows = -1;
    // Replacing runDialog keeps the click from blocking in a modal loop; it counts the
    // ReportView's top-level rows, one per report entry, and rejects.
    fixture.dialogs.runDialog = [&rows](QDialog& dialog) {
      rows = dialog.findChild<ReportView*>()->topLevelItemCount();
      return int(QDialog::Rejected);
    };
    details->click();
    QCOMPARE(rows, 2);
    // A run whose report holds only notices wrote every file: no errors are claimed.
    fixture.project.report.Clear();
    fixture.project.report.AddNotice("", "/out", "texts were cut to fit");
    // Of derives the count from the report: one notice gives "1 Hinweis" and keeps details
    // visible, while an outcome counting 0 hides it.
    w.window.WorkFinished(WorkOutcome::Of(WorkOutcome::Work::Run, false, fixture.project.report));
    QCOMPARE(w.window.noteText(), QString("1 Hinweis"));
    QVERIFY(details->isVisibleTo(&w.window));
    w.window.WorkFinished({WorkOutcome::Work::Run, false, 0});
    QVERIFY(!details->isVisibleTo(&w.window));
  }

  // StartWorker runs the lambda on a worker. Closing must request cancel, let the worker's two
  // remaining calls complete, join the worker, and emit closed exactly once even though close is
  // asked for twice.
  void closingDuringARunCancelsCarriesOutPendingActionsAndJoins() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    QSignalSpy closed(&w.window, &CGalvoraDlg::closed);
    std::atomic<bool> started{false};
    // A fake worker: locked window, waits for Stop, then two more actions.
    fixture.project.StartWorker([&] {
      WindowActions& window = *fixture.project.window;
      started = true;
      window.SetBusy(true);
      while (!fixture.project.cancelRequested) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      window.ShowOutputSummary();
      window.SetBusy(false);
    });
    while (!started) std::this_thread::yield();
    // The worker now waits inside SetBusy for this thread.
    w.window.close();
    w.window.close();  // a repeated request changes nothing
    // wait runs an event loop for up to 30 s, which lets the worker's pending window calls be
    // served.
    QVERIFY(closed.wait(30000));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!fixture.project.IsRunActive());
    QVERIFY(w.calls->contains("0:ShowOutputSummary"));
    QVERIFY(!w.window.isVisible());
  }

  // The answer No keeps the album in items and records no page call at all.
  void newProjectAsksFirstThenResetsThePagesInOrder() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    fixture.project.AddAlbum("/", "Urlaub");
    w.window.GoToPage(3);
    w.calls->clear();
    fixture.dialogs.answers = {UserDialogs::Answer::No};
    w.window.OnNewProject();
    QCOMPARE(fixture.project.items.size(), std::size_t{1});
    QVERIFY(w.calls->isEmpty());
    const AskedDialog& asked = fixture.dialogs.asked.back();
    QCOMPARE(int(asked.kind), int(AskedDialog::Kind::Question));
    QCOMPARE(asked.caption, QString("Neues Projekt"));
    QCOMPARE(asked.text, QString("Sind Sie sicher, dass Sie ein neues Projekt erstellen möchten?"));

    fixture.dialogs.answers = {UserDialogs::Answer::Yes};
    // Ctrl+N with the answer Yes empties items. The pages reset in the order 3, 4, 0, 5, 1, page 0
    // is entered again, and the window ends on the first page.
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(fixture.project.items.empty());
    // The pages handed their values over for the unsaved-changes check before the reset.
    const QStringList resets = w.calls->filter(QRegularExpression(":(NewProject|PageEntered)$"));
    QCOMPARE(resets, (QStringList{"3:NewProject", "4:NewProject", "0:NewProject", "0:PageEntered",
                                    "5:NewProject", "1:NewProject"}));
    QCOMPARE(w.window.currentPage(), 0);
  }

  // The project type decides what Öffnen opens in the last run's folder: the batch-conversion row
  // opens the folder itself ("."), the web-album row opens gvr00000.htm inside it, and the other
  // rows open nothing but show a note.
  void openShowsTheLastRunsResult_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("opened");  // relative to the run's folder; empty: nothing
    QTest::newRow("no type") << 0 << "";
    QTest::newRow("group node") << 5000 << "";
    QTest::newRow("batch conversion") << 3001 << ".";
    QTest::newRow("web album") << 1001 << "gvr00000.htm";
  }
  void openShowsTheLastRunsResult() {
    QFETCH(int, type);
    QFETCH(QString, opened);
    ui_testing::UiFixture fixture;
    Window w(fixture);
    fixture.project.projectType = type;
    // The trailing slash matters because the expected path is plain concatenation: lastRunFolder +
    // "gvr00000.htm".
    fixture.project.lastRunFolder = fixture.home / "run/";
    std::filesystem::create_directories(fixture.project.lastRunFolder);
    testing_support::WriteBytes(fixture.home / "run/gvr00000.htm", "<html></html>");
    // The create page's name is changed after the run to show that Öffnen goes by lastRunFolder,
    // not by current settings.
    fixture.project.createPage.projectName = "edited afterwards";
    w.window.GoToPage(kOutputPageIndex);
    QTest::mouseClick(w.window.button("Öffnen"), Qt::LeftButton);
    if (opened.isEmpty()) {
      QVERIFY(fixture.opened.empty());
      QVERIFY(!w.window.noteText().isEmpty());
      return;
    }
    const std::string expected = fixture.project.lastRunFolder + (opened == "." ? "" : opened.toStdString());
    QCOMPARE(fixture.opened, std::vector<std::string>{expected});
  }

  // With no last run folder, the note says nothing has been created yet. With a folder that no
  // longer exists, nothing opens and the note names the missing file.
  void openWithoutAResultSaysSo() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    fixture.project.projectType = 1001;
    w.window.OnOpen();
    QVERIFY(fixture.opened.empty());
    QCOMPARE(w.window.noteText(), QString("Es wurde noch kein Projekt erstellt."));
    fixture.project.lastRunFolder = fixture.home / "gone/";
    w.window.OnOpen();
    QVERIFY(fixture.opened.empty());
    QVERIFY(w.window.noteText().contains("gone/gvr00000.htm"));
  }

  // F1, Support and Update open three things in that order: first the manual under appFolder, then
  // that file's URL twice with the fragments "hilfe" and "version". With appFolder pointing at a
  // folder without resources/de.pdf, OnManual adds nothing and the note names the missing path.
  void manualAndWebPagesGoToTheDesktop() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    QTest::keyClick(&w.window, Qt::Key_F1);
    QTest::mouseClick(w.window.button("Support"), Qt::LeftButton);
    QTest::mouseClick(w.window.button("Update"), Qt::LeftButton);
    QCOMPARE(fixture.opened.size(), std::size_t{3});
    QCOMPARE(fixture.opened[0], fixture.project.appFolder + "resources/de.pdf");
    // Support and Update open the manual's help and version sections: no web
    // site that leads nowhere.
    const QUrl manual = QUrl::fromLocalFile(QString::fromStdString(fixture.opened[0]));
    const struct {
      std::string opened;
      const char* section;
    } sections[] = {{fixture.opened[1], "hilfe"}, {fixture.opened[2], "version"}};
    for (const auto& [opened, section] : sections) {
      const QUrl url(QString::fromStdString(opened));
      QCOMPARE(url.adjusted(QUrl::RemoveFragment), manual);
      QCOMPARE(url.fragment(), QString(section));
    }
    fixture.project.appFolder = fixture.home.path();
    w.window.OnManual();
    QCOMPARE(fixture.opened.size(), std::size_t{3});
    QVERIFY(w.window.noteText().contains("resources/de.pdf"));
  }

  // Alt+Right and Alt+Left act like Weiter and Zurück, and a second Alt+Left on page 0 does
  // nothing. While busy, Alt+Right, F1 and Ctrl+Q do nothing: the page stays 0, nothing opens, and
  // the window stays up.
  void keysAreShortcutsOfVisibleUsableButtons() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    QTest::keyClick(&w.window, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(w.window.currentPage(), 1);
    QTest::keyClick(&w.window, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&w.window, Qt::Key_Left, Qt::AltModifier);  // Zurück is hidden on page 0
    QCOMPARE(w.window.currentPage(), 0);
    w.window.SetBusy(true);
    QTest::keyClick(&w.window, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(&w.window, Qt::Key_F1);
    QTest::keyClick(&w.window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(w.window.currentPage(), 0);
    QVERIFY(fixture.opened.empty());
    QVERIFY(w.window.isVisible());
    w.window.SetBusy(false);
  }

  // Escape, whether in a page control or on the window itself, leaves the window open; only Ctrl+Q
  // closes it.
  void escapeNeverCloses() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    w.window.GoToPage(2);
    QTest::keyClick(w.page(2)->control(), Qt::Key_Escape);
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QVERIFY(w.window.isVisible());
    QTest::keyClick(&w.window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w.window.isVisible());
  }
};

GALVORA_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

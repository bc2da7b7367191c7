// Project files in the window: saving and opening, the question before changes
// are lost, the title that shows them, and the autosave copy a crash leaves.
#include <QTest>
#include <filesystem>
#include <fstream>

#include "model/project.h"
#include "model/project_autosave.h"
#include "support/test_support.h"
#include "ui/main_window.h"
#include "ui/support/recording_page.h"
#include "ui/support/ui_fixture.h"

using Answer = UserDialogs::Answer;
using ui_testing::AskedDialog;

namespace {

const QString kUnsavedQuestion = QString::fromUtf8("Änderungen am Projekt speichern?");
const QString kRestoreQuestion = QString::fromUtf8("Das letzte Projekt wurde nicht gespeichert. Wiederherstellen?");

struct Window {
  explicit Window(ui_testing::UiFixture& fixture)
      : project(fixture.project),
        window(fixture.services, ui_testing::RecordingPages(std::make_shared<QStringList>())) {
    window.show();
    QCoreApplication::processEvents();
  }
  // A project opened by a test is still being checked on the worker, which
  // reaches the window; as the program's window does on closing, this one
  // carries out the worker's last actions before it goes.
  ~Window() {
    while (project.IsRunActive()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    project.WaitForRun();
  }
  CProject& project;
  CGalvoraDlg window;
};

int CountQuestions(const ui_testing::RecordingDialogs& dialogs, const QString& text) {
  return static_cast<int>(std::count_if(dialogs.asked.begin(), dialogs.asked.end(), [&](const AskedDialog& asked) {
    return asked.kind == AskedDialog::Kind::Question && asked.text == text;
  }));
}

std::string AutosaveCopy(const CProject& project) { return project.dataFolder + "autosave.galvora"; }

}  // namespace

class ProjectFileWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void saveShowsTheFileInTheTitleAndTheMarkWhileChanged() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    QCOMPARE(w.window.windowTitle(), QString("Ostrel Galvora 2.03"));
    fixture.project.AddAlbum("/", "Urlaub");
    w.window.CheckForChanges();
    QCOMPARE(w.window.windowTitle(), QString::fromUtf8("*Unbenannt – Ostrel Galvora 2.03"));
    QTRY_VERIFY(std::filesystem::exists(AutosaveCopy(fixture.project)));

    // No extension typed: the project file's is added.
    const std::string chosen = fixture.home / "Urlaub";
    fixture.dialogs.paths = {QString::fromStdString(chosen)};
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(std::filesystem::is_regular_file(chosen + ".galvora"));
    QCOMPARE(w.window.windowTitle(), QString::fromUtf8("Urlaub.galvora – Ostrel Galvora 2.03"));
    QVERIFY(!std::filesystem::exists(AutosaveCopy(fixture.project)));

    fixture.project.AddAlbum("/", "Strand");
    w.window.CheckForChanges();
    QCOMPARE(w.window.windowTitle(), QString::fromUtf8("*Urlaub.galvora – Ostrel Galvora 2.03"));
    // A second save goes to the same file without asking.
    w.window.OnSaveProject();
    QCOMPARE(int(fixture.dialogs.asked.size()), 1);
    QCOMPARE(w.window.windowTitle(), QString::fromUtf8("Urlaub.galvora – Ostrel Galvora 2.03"));
  }

  // Each way of losing the project asks first; Abbrechen keeps everything.
  void unsavedChangesAreAskedForBeforeTheyAreLost_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("projectKept");
    for (const char* command : {"new", "open", "close"}) {
      QTest::newRow(QString("%1, Abbrechen").arg(command).toUtf8()) << QString(command) << Answer::Cancel << true;
      QTest::newRow(QString("%1, Nein").arg(command).toUtf8()) << QString(command) << Answer::No << false;
    }
  }
  void unsavedChangesAreAskedForBeforeTheyAreLost() {
    QFETCH(QString, command);
    QFETCH(Answer, answer);
    QFETCH(bool, projectKept);
    ui_testing::UiFixture fixture;
    // The project another file holds, for "open".
    CProject other;
    other.InitialiseFolders(ui_testing::BuildFolder());
    const std::string otherFile = fixture.home / "other.galvora";
    QVERIFY(other.SaveProjectFile(otherFile).ok);

    Window w(fixture);
    fixture.project.AddAlbum("/", "Urlaub");
    w.window.CheckForChanges();
    QTRY_VERIFY(std::filesystem::exists(AutosaveCopy(fixture.project)));
    fixture.dialogs.files = {QStringList{QString::fromStdString(otherFile)}};
    if (command == "new") {
      fixture.dialogs.answers = {Answer::Yes, answer};
      w.window.OnNewProject();
    } else if (command == "open") {
      fixture.dialogs.answers = {answer};
      w.window.OnOpenProject();
    } else {
      fixture.dialogs.answers = {answer};
      w.window.close();
    }
    QCOMPARE(CountQuestions(fixture.dialogs, kUnsavedQuestion), 1);
    if (command == "close") {
      QCOMPARE(w.window.isVisible(), projectKept);
    } else {
      QCOMPARE(fixture.project.items.size() == 1, projectKept);
    }
    // Dropped changes leave no copy to restore.
    QCOMPARE(std::filesystem::exists(AutosaveCopy(fixture.project)), projectKept);
  }

  void aRefusedFileChangesNothingAndSaysWhy() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    fixture.project.AddAlbum("/", "Urlaub");
    const std::string damaged = fixture.home / "damaged.galvora";
    std::ofstream(damaged) << "{\"format\": \"Galvora-Projekt\", \"version\": ";
    QVERIFY(!w.window.OpenProject(damaged));
    QCOMPARE(fixture.project.items.size(), std::size_t{1});
    const AskedDialog& asked = fixture.dialogs.asked.back();
    QCOMPARE(int(asked.kind), int(AskedDialog::Kind::Error));
    QVERIFY2(asked.text.contains("damaged.galvora"), qPrintable(asked.text));
  }

  void missingPicturesAreNamedWhenAProjectOpens() {
    ui_testing::UiFixture fixture;
    const std::string picture = fixture.home / "gone.jpg";
    testing_support::WritePicture(picture, 40, 30);
    CProject saved;
    saved.InitialiseFolders(ui_testing::BuildFolder());
    QVERIFY(saved.AddImage(picture, "gone.jpg", 80, 48, "/"));
    const std::string file = fixture.home / "p.galvora";
    QVERIFY(saved.SaveProjectFile(file).ok);
    std::filesystem::remove(picture);

    Window w(fixture);
    QVERIFY(w.window.OpenProject(file));
    QCOMPARE(fixture.project.items.size(), std::size_t{1});
    const AskedDialog& asked = fixture.dialogs.asked.back();
    QCOMPARE(int(asked.kind), int(AskedDialog::Kind::Warning));
    QVERIFY2(asked.text.contains(QString::fromStdString(picture)), qPrintable(asked.text));
    QCOMPARE(w.window.windowTitle(), QString::fromUtf8("p.galvora – Ostrel Galvora 2.03"));
  }

  // A project file may come from anyone: opening it imports its pictures
  // again in the worker, and a path to a file that is no picture is left out
  // and named as an import names it. The others keep what the file says of them.
  void aPathToAFileThatIsNoPictureIsLeftOutWhenAProjectOpens() {
    ui_testing::UiFixture fixture;
    const std::string picture = fixture.home / "a.jpg";
    const std::string notes = fixture.home / "notes.jpg";
    testing_support::WritePicture(picture, 40, 30);
    testing_support::WriteBytes(notes, "not a picture");
    CProject saved;
    saved.InitialiseFolders(ui_testing::BuildFolder());
    QVERIFY(saved.AddImage(picture, "a.jpg", 80, 48, "/"));
    QVERIFY(saved.AddImage(picture, "b.jpg", 80, 48, "/"));
    saved.items.front()->caption = "Erstes";
    saved.items.front()->rotation = 90;
    saved.items.back()->filePath = notes;
    const std::string file = fixture.home / "p.galvora";
    QVERIFY(saved.SaveProjectFile(file).ok);

    Window w(fixture);
    QVERIFY(w.window.OpenProject(file));
    QTRY_VERIFY(!fixture.project.IsRunActive());
    QCOMPARE(fixture.project.items.size(), std::size_t{1});
    const CProjectItem& kept = *fixture.project.items.front();
    QCOMPARE(kept.caption, std::string("Erstes"));
    QCOMPARE(kept.rotation, 90);
    QVERIFY(kept.thumbnail != nullptr);
    const auto skipped = fixture.project.importReport.Entries();
    QCOMPARE(int(skipped.size()), 1);
    QCOMPARE(skipped.front().source, notes);
    QCOMPARE(w.window.noteText(), QString("1 Dateien mit Fehlern"));
  }

  // A crash leaves the copy; the next start offers it back, as unsaved changes
  // of the file it belonged to.
  void theNextStartOffersWhatACrashLeft_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Ja") << Answer::Yes;
    QTest::newRow("Nein") << Answer::No;
  }
  void theNextStartOffersWhatACrashLeft() {
    QFETCH(Answer, answer);
    ui_testing::UiFixture fixture;
    {
      CProject crashed;
      crashed.InitialiseFolders(ui_testing::BuildFolder());
      crashed.AddAlbum("/", "Urlaub");
      ProjectAutosave autosave(crashed.dataFolder);
      autosave.Keep(crashed.ProjectFileText(autosave.path()), "/home/anna/Urlaub.galvora");
    }
    fixture.dialogs.answers = {answer};
    Window w(fixture);
    QTRY_COMPARE(CountQuestions(fixture.dialogs, kRestoreQuestion), 1);
    if (answer == Answer::Yes) {
      QCOMPARE(fixture.project.items.size(), std::size_t{1});
      QCOMPARE(fixture.project.projectFilePath, std::string("/home/anna/Urlaub.galvora"));
      QCOMPARE(w.window.windowTitle(), QString::fromUtf8("*Urlaub.galvora – Ostrel Galvora 2.03"));
      QVERIFY(std::filesystem::exists(AutosaveCopy(fixture.project)));
    } else {
      QVERIFY(fixture.project.items.empty());
      QVERIFY(!std::filesystem::exists(AutosaveCopy(fixture.project)));
    }
  }

  // The session ends the program: no question, and the changes wait for the next start.
  void closingWithoutQuestionsKeepsTheChanges() {
    ui_testing::UiFixture fixture;
    Window w(fixture);
    fixture.project.AddAlbum("/", "Urlaub");
    w.window.CloseWithoutQuestions();
    QVERIFY(!w.window.isVisible());
    QCOMPARE(CountQuestions(fixture.dialogs, kUnsavedQuestion), 0);
    CProject next;
    next.InitialiseFolders(ui_testing::BuildFolder());
    QVERIFY(next.OpenProjectFile(AutosaveCopy(fixture.project)).ok);
    QCOMPARE(next.items.size(), std::size_t{1});
  }
};

GALVORA_UI_TEST_MAIN(ProjectFileWindowTest)
#include "project_file_window_test.moc"

// The create page: typing the project name, choosing and opening the project
// folder, the list of planned files, the create command and its animation.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "engine/create_command.h"
#include "model/project.h"
#include "platform/profile.h"
#include "ui/busy_animation.h"
#include "ui/output_list_model.h"
#include "ui/support/album_page_fixture.h"
#include "ui/tab_create.h"

using ui_testing::AskedDialog;
using ui_testing::WindowFixture;

namespace {

// Sends each character as its own key click, with Qt::Key_unknown and the character as the event
// text, so the field reacts to every keystroke as it would to typing; a single setText would be
// one change instead.
void Type(QWidget* field, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TabCreateTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row pairs what is typed with the name expected afterwards. A colon becomes "_". Each of
  // the nine characters between "x" and "y" becomes one "_", giving "x_________y". Non-ASCII
  // letters pass unchanged. A 51-character entry stops at 50, and the umlaut row shows the limit
  // counts characters, not UTF-8 bytes.
  void typingTheNameCleansItAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("colon") << "a:b" << "a_b";
    QTest::newRow("the nine") << "x\\/:*?\"<>|y" << "x_________y";
    QTest::newRow("umlauts") << QString::fromUtf8("Grüße aus Köln") << QString::fromUtf8("Grüße aus Köln");
    QTest::newRow("51 characters") << QString(51, u'n') << QString(50, u'n');
    QTest::newRow("51 with umlauts") << QString(51, u'ä') << QString(50, u'ä');
  }
  // The cleaned name must appear in four places: the name field, createPage.projectName, and the
  // end of the output folder field, which is the project folder text with the name appended.
  void typingTheNameCleansItAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    WindowFixture f;
    f.window().GoToPage(4);
    auto& page = f.page<CTabOutput>(4);
    page.nameField()->clear();
    page.nameField()->setFocus();
    Type(page.nameField(), typed);
    QCOMPARE(page.nameField()->text(), name);
    QCOMPARE(QString::fromStdString(f.project.createPage.projectName), name);
    QVERIFY(page.outputFolderField()->text().endsWith(name));
    // There is no separator between the two parts, so the project folder text must already end in
    // "/". For example, "/x/" plus "a_b" gives "/x/a_b".
    QCOMPARE(page.outputFolderField()->text(), page.projectFolderField()->text() + name);
  }

  // Only one path is queued in dialogs.paths. The first click on "Projektordner auswählen"
  // receives it; the second click gets no answer and must leave the fields as they were.
  void choosingTheFolderKeepsItForTheNextStart() {
    WindowFixture f;
    auto& page = f.page<CTabOutput>(4);
    const std::string web = f.home / "Web";
    std::filesystem::create_directories(web);
    f.dialogs.paths.push_back(QString::fromStdString(web));
    page.nameField()->setText("Urlaub");
    page.TakeValues();
    page.button(QString::fromUtf8("Projektordner auswählen"))->click();
    QCOMPARE(f.dialogs.asked.back().caption, QString::fromUtf8("Projektordner auswählen"));
    // The chosen folder comes back with "/" appended. It is kept in three places: the field, the
    // ini file under FOLDER/PROJECT, and project.projectFolder.
    QCOMPARE(page.projectFolderField()->text(), QString::fromStdString(web + "/"));
    QCOMPARE(page.outputFolderField()->text(), QString::fromStdString(web + "/Urlaub"));
    QCOMPARE(platform::ReadProfileString(f.project.iniPath, "FOLDER", "PROJECT", ""), web + "/");
    QCOMPARE(f.project.projectFolder, web + "/");

    // Cancelled: nothing changes.
    page.button(QString::fromUtf8("Projektordner auswählen"))->click();
    QCOMPARE(page.projectFolderField()->text(), QString::fromStdString(web + "/"));

    // The open command goes through the fixture's opener lambda, so f.opened holds exactly one
    // entry, the project folder with its trailing "/".
    page.button(QString::fromUtf8("Projektordner öffnen"))->click();
    QCOMPARE(f.opened, std::vector<std::string>{web + "/"});
  }

  // A fresh fixture has no project type selected. The create command must show exactly one
  // Information dialog with the engine's caption and start no run.
  void withoutAProjectTypeTheCommandOnlyTellsSo() {
    WindowFixture f;
    f.page<CTabOutput>(4).button("Projekt erstellen")->click();
    QVERIFY(!f.project.IsRunActive());
    QCOMPARE(f.dialogs.asked.size(), std::size_t(1));
    QCOMPARE(f.dialogs.asked[0].kind, AskedDialog::Kind::Information);
    QCOMPARE(f.dialogs.asked[0].caption, QString::fromUtf8(engine::kNoProjectTypeCaption.data()));
    QCOMPARE(f.dialogs.asked[0].text,
             QString::fromUtf8("Bitte wählen Sie zuerst ein Projekt im Bereich 'Projektauswahl' aus."));
  }

  // Type 2001 with an empty ownPage must ask for the page in an "Own" dialog instead of starting a
  // run.
  void anOwnPageTypeAsksForThePageFirst() {
    WindowFixture f;
    f.project.SelectProjectType(2001);
    f.project.projectSettings.ownPage.clear();
    f.page<CTabOutput>(4).RunPageCommand();
    QCOMPARE(f.dialogs.asked.back().kind, AskedDialog::Kind::Own);
    QCOMPARE(f.dialogs.asked.back().caption, QString("Eigene Vorlage"));
    QVERIFY(!f.project.IsRunActive());
  }

  void enteringThePageListsThePlannedFiles() {
    WindowFixture f;
    f.project.SelectProjectType(1001);
    // Every page shows its values for type 1001 before the import, so that entering page 4 lists
    // files planned from those settings.
    for (int index = 0; index < kPageCount; ++index) f.window().page(index)->ShowValues();
    f.Picture("a.jpg", 640, 480);
    QVERIFY(f.project.StartImportDroppedFiles({f.home / "a.jpg"}, "/"));
    QVERIFY(f.WaitForWorker());
    f.window().GoToPage(4);
    auto& page = f.page<CTabOutput>(4);
    const OutputListModel& rows = *page.outputRows();
    QVERIFY(rows.rowCount() >= 1);
    QStringList headers;
    for (int column = 0; column < rows.columnCount(); ++column) {
      headers << rows.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
      // Columns 2 and 5 (output file and status) are 100 pixels wide; every other column is 200.
      QCOMPARE(page.outputList()->columnWidth(column), column == 2 || column == 5 ? 100 : 200);
    }
    QCOMPARE(headers, QStringList({"Input-File", "Input-Format", "Output-File", "Output-Format", "Folder", "Status"}));
    // Nothing was made yet: every picture is new, and the count says so.
    QCOMPARE(rows.data(rows.index(0, 5), Qt::DisplayRole).toString(), QString("neu"));
    // The new count comes first and is not fixed here; only the zero counts that follow are
    // checked. QVERIFY2 prints the actual summary if the check fails.
    QVERIFY2(page.planSummary()->text().endsWith(QString::fromUtf8(" neu, 0 geändert, 0 unverändert, 0 entfernt")),
             qPrintable(page.planSummary()->text()));
    QCOMPARE(page.rebuildAllBox()->text(), QString::fromUtf8("Alles neu erstellen"));
    QVERIFY(!page.rebuildAllBox()->isChecked());
    QCOMPARE(rows.data(rows.index(0, 0), Qt::DisplayRole).toString(), QString("a.jpg"));
    // The names the run writes, in its lower case.
    const QString output = rows.data(rows.index(0, 2), Qt::DisplayRole).toString();
    // Comparing the name with its own lower-case form checks the whole name without spelling out
    // the generated file name.
    QCOMPARE(output, output.toLower());
    QVERIFY(page.outputList()->showGrid());
    QCOMPARE(page.outputList()->selectionBehavior(), QAbstractItemView::SelectRows);
  }

  void theAnimationPlaysOverTheListDuringARun() {
    WindowFixture f;
    f.window().GoToPage(4);
    auto& page = f.page<CTabOutput>(4);
    f.window().ShowAnimation(true);
    QVERIFY(page.animation()->isVisible());
    QVERIFY(page.outputList()->geometry().contains(page.animation()->geometry().center()));
    const int first = page.animation()->frame();
    // QTRY_VERIFY runs the event loop until the frame changes or the wait times out, which shows
    // the animation advances by itself.
    QTRY_VERIFY(page.animation()->frame() != first);
    page.ShowProgress("Größe A: Bild 2 von 9");
    QCOMPARE(page.animation()->progressText(), QString::fromUtf8("Größe A: Bild 2 von 9"));
    f.window().ShowAnimation(false);
    QVERIFY(!page.animation()->isVisible());
    // Hiding the animation must also stop it, not only make it invisible.
    QVERIFY(!page.animation()->running());
  }
};

// The macro prepares the headless environment before the QApplication and runs every slot of
// TabCreateTest in one program.
GALVORA_UI_TEST_MAIN(TabCreateTest)
#include "tab_create_test.moc"

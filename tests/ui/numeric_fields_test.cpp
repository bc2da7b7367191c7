// The numeric fields of both settings pages as a user types into them: the
// maximum cut at once, the minimum on leaving, an emptied field marked and
// given its last value back, and a read that meets an empty field.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "model/project.h"
#include "ui/support/settings_pages.h"
#include "ui/support/ui_fixture.h"

using ui_testing::AskedDialog;
using ui_testing::Control;

namespace {

// A template that leaves every numeric field open.
const char* const kAllFree =
    "[LANG]\nDE=Frei\nID=3001\n[IMAGE]\nENABLEA=1\nENABLEB=1\nENABLEC=1\nSIZEAX=100\nSIZEAY=75\n"
    "[PROJECT]\nENABLEXY=1\n[TABLE]\nENABLEWIDTH=1\nENABLEBORDER=1\nENABLEPADDING=1\nENABLESPACING=1\n"
    "[JAVA]\nENABLE=1\n";

// Writes template 3001 into a config folder inside the test's home and selects that project type
// so every numeric field is enabled. It then fills both settings pages from the project and shows
// the window. Appending "" to home gives the folder path a trailing separator.
struct Pages {
  explicit Pages(ui_testing::UiFixture& fixture) : pages(fixture) {
    fixture.project.configFolder = fixture.home / "";
    ui_testing::WriteTemplate(fixture.project.configFolder, 3001, kAllFree);
    fixture.project.SelectProjectType(3001);
    pages.imagePage->ShowValues();
    pages.settingsPage->ShowValues();
    pages.window.show();
    pages.window.activateWindow();
  }
  // Reads the page's emptyFieldNote label, where the empty-field message appears.
  QString Note(QWidget* page) const { return Control<QLabel>(page, "emptyFieldNote")->text(); }
  ui_testing::SettingsPages pages;
};

}  // namespace

class NumericFieldsTest : public QObject {
  Q_OBJECT
 private slots:
  // The maximum already shows while typing: 10000 becomes 9999, 101 becomes 100 and 999999 becomes
  // 120000. The minimum applies only on Enter: columns 0 becomes 1 and duration 2 becomes 1000,
  // while rows accepts 0. An emptied field is marked while typed and gets its earlier value back
  // on Enter, for example 150 or 5000. Letters are refused, so the field keeps 0.
  void typingAndLeaving_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");   // the text right after typing
    QTest::addColumn<QString>("left");    // the text after Enter
    QTest::addColumn<bool>("noted");      // "Enter an integer." shown while typed
    QTest::newRow("width above maximum") << "widthA" << "10000" << "9999" << "9999" << false;
    QTest::newRow("columns 0") << "columns" << "0" << "0" << "1" << false;
    QTest::newRow("columns 101") << "columns" << "101" << "100" << "100" << false;
    QTest::newRow("rows 0 stays") << "rows" << "0" << "0" << "0" << false;
    QTest::newRow("duration 2500") << "slideDuration" << "2500" << "2500" << "2500" << false;
    QTest::newRow("duration 2") << "slideDuration" << "2" << "2" << "1000" << false;
    QTest::newRow("duration above") << "slideDuration" << "999999" << "120000" << "120000" << false;
    QTest::newRow("transparency 0") << "watermarkTransparency" << "0" << "0" << "1" << false;
    QTest::newRow("transparency 300") << "watermarkTransparency" << "300" << "255" << "255" << false;
    QTest::newRow("size 101") << "watermarkSize" << "101" << "100" << "100" << false;
    QTest::newRow("distance 250") << "watermarkOffsetX" << "250" << "200" << "200" << false;
    QTest::newRow("border 11") << "tableBorder" << "11" << "10" << "10" << false;
    QTest::newRow("emptied transparency") << "watermarkTransparency" << "" << "" << "150" << true;
    QTest::newRow("emptied duration") << "slideDuration" << "" << "" << "5000" << true;
    QTest::newRow("letters refused") << "cellSpacing" << "ab" << "0" << "0" << false;
  }
  void typingAndLeaving() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(bool, noted);
    ui_testing::UiFixture fixture;
    Pages p(fixture);
    auto* edit = Control<QLineEdit>(&p.pages.window, field);
    QVERIFY(edit && edit->isEnabled());
    // Walks up from the edit's parent to the enclosing CTabOptions or CTabOptions2 page, whose
    // note label is checked. A top-level edit yields null.
    QWidget* page = edit->window() == edit ? nullptr : edit->parentWidget();
    while (page && !qobject_cast<CTabOptions*>(page) && !qobject_cast<CTabOptions2*>(page)) page = page->parentWidget();
    QVERIFY(page);
    ui_testing::TypeOver(edit, keys);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(p.Note(page) == "Enter an integer.", noted);
    // The mark is a stylesheet naming red or #D00000; Enter must clear both the mark and the note.
    QCOMPARE(edit->styleSheet().contains("red") || edit->styleSheet().contains("#D00000"), noted);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), left);
    QVERIFY(p.Note(page) != "Enter an integer.");
    QVERIFY(edit->styleSheet().isEmpty());
    // FindNumericField maps the object name to its field, and FieldValue reads that field from the
    // image or project settings. The stored value must equal the text shown after Enter.
    const NumericField numeric = *FindNumericField(field.toStdString());
    QCOMPARE(FieldValue(fixture.project.imageSettings, fixture.project.projectSettings, numeric), left.toInt());
  }

  // Moving focus to another field applies the minimum as Enter does: 7 becomes 1000 and is stored.
  // The wait for activation lets setFocus take effect.
  void leavingByFocusCutsTheMinimum() {
    ui_testing::UiFixture fixture;
    Pages p(fixture);
    QVERIFY(QTest::qWaitForWindowActive(&p.pages.window));
    auto* duration = Control<QLineEdit>(&p.pages.window, "slideDuration");
    duration->setFocus();
    ui_testing::TypeOver(duration, "7");
    QCOMPARE(duration->text(), QString("7"));
    Control<QLineEdit>(&p.pages.window, "tableWidth")->setFocus();
    QCOMPARE(duration->text(), QString("1000"));
    QCOMPARE(fixture.project.projectSettings.slideDuration, 1000);
  }

  // Pasting over the whole text turns a 30-digit number into the maximum 10000, which is stored.
  // Pasting "12ab" is refused as a whole and leaves 10000.
  void pastedLongNumberIsCutToTheMaximum() {
    ui_testing::UiFixture fixture;
    Pages p(fixture);
    auto* width = Control<QLineEdit>(&p.pages.window, "tableWidth");
    QApplication::clipboard()->setText("123456789012345678901234567890");
    width->selectAll();
    width->paste();
    QCOMPARE(width->text(), QString("10000"));
    QCOMPARE(fixture.project.projectSettings.tableWidth, 10000);
    QApplication::clipboard()->setText("12ab");
    width->selectAll();
    width->paste();
    QCOMPARE(width->text(), QString("10000"));
  }

  // A read for an action warns about the first empty field, focuses it, and
  // still takes every other field.
  void readWithAnEmptyFieldWarnsAndReadsTheRest() {
    // Rows is emptied and cellPadding set to 42. TakeValues returns false after one warning and
    // puts the focus on rows, yet it stores 42 and leaves rows at 0. The image page then reads
    // without raising another dialog.
    ui_testing::UiFixture fixture;
    Pages p(fixture);
    QVERIFY(QTest::qWaitForWindowActive(&p.pages.window));
    auto* rows = Control<QLineEdit>(&p.pages.window, "rows");
    ui_testing::TypeOver(rows, "");
    ui_testing::TypeOver(Control<QLineEdit>(&p.pages.window, "cellPadding"), "42");
    auto* font = Control<QWidget>(&p.pages.window, "fontFace");
    QVERIFY(font);
    QVERIFY(!p.pages.settingsPage->TakeValues());
    QCOMPARE(fixture.dialogs.asked.size(), std::size_t{1});
    QCOMPARE(fixture.dialogs.asked[0].kind, AskedDialog::Kind::Warning);
    QCOMPARE(fixture.dialogs.asked[0].text, QString("Enter an integer."));
    QCOMPARE(QApplication::focusWidget(), rows);
    QCOMPARE(fixture.project.projectSettings.cellPadding, 42);
    QCOMPARE(fixture.project.projectSettings.rows, 0);  // the last value of the empty field
    QVERIFY(p.pages.imagePage->TakeValues());
    QCOMPARE(fixture.dialogs.asked.size(), std::size_t{1});
  }
};

GALVORA_UI_TEST_MAIN(NumericFieldsTest)
#include "numeric_fields_test.moc"

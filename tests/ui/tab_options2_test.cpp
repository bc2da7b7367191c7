// The project settings page: caption options, colour rows with their dialog and
// "Standard", the font row, the own web page, and show then read.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/project.h"
#include "ui/color_preview.h"
#include "ui/sel_template_dialog.h"
#include "ui/support/settings_pages.h"
#include "ui/support/ui_fixture.h"

using ui_testing::AskedDialog;
using ui_testing::Control;

namespace {

const char* const kOpenTemplate =
    "[LANG]\nDE=Offen\nID=1001\n[FOLDER]\nSUB=1\n[PROJECT]\nENABLEXY=1\nENABLETEMPLATE=1\n"
    "[TABLE]\nENABLEWIDTH=1\nENABLEBORDER=1\nENABLEPADDING=1\nENABLESPACING=1\n"
    "[COLFONTS]\nENABLE=1\nBACKGROUNDCOLOR=#102030\nTEXTFONT=Verdana\nTEXTSIZE=  12pt  \n[JAVA]\nENABLE=1\n";

struct Page {
  explicit Page(ui_testing::UiFixture& fixture) : pages(fixture) {
    fixture.project.configFolder = fixture.home / "";
    ui_testing::WriteTemplate(fixture.project.configFolder, 1001, kOpenTemplate);
    fixture.project.SelectProjectType(1001);
    pages.settingsPage->ShowValues();
    pages.window.show();
  }
  template <typename T>
  T* Get(const QString& name) {
    return Control<T>(pages.settingsPage, name);
  }
  ui_testing::SettingsPages pages;
};

}  // namespace

class TabOptions2Test : public QObject {
  Q_OBJECT
 private slots:
  void captionClicks_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("checked");  // I J E F: on or off after the clicks
    QTest::newRow("start") << QStringList{} << "IJ--";
    QTest::newRow("file name clears the imports") << QStringList{"captionFromFileName"} << "---F";
    QTest::newRow("exif clears the file name")
        << QStringList{"captionFromFileName", "captionFromExif"} << "--E-";
    QTest::newRow("imports together") << QStringList{"captionFromExif"} << "IJE-";
    QTest::newRow("file name off again") << QStringList{"captionFromFileName", "captionFromFileName"} << "----";
    QTest::newRow("iptc off") << QStringList{"captionFromIptc"} << "-J--";
  }
  void captionClicks() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, checked);
    ui_testing::UiFixture fixture;
    Page p(fixture);
    for (const QString& name : clicks) QTest::mouseClick(p.Get<QCheckBox>(name), Qt::LeftButton);
    const ProjectSettingsValues& values = fixture.project.projectSettings;
    const bool on[] = {values.captionFromIptc, values.captionFromJpegComment, values.captionFromExif,
                       values.captionFromFileName};
    const char* names[] = {"captionFromIptc", "captionFromJpegComment", "captionFromExif", "captionFromFileName"};
    for (int index = 0; index < 4; ++index) {
      QCOMPARE(on[index], checked[index] != '-');
      QCOMPARE(p.Get<QCheckBox>(names[index])->isChecked(), checked[index] != '-');
    }
    QVERIFY(p.Get<QCheckBox>("captionFromIptc")->text().startsWith("   Kommentar"));
  }

  void colourDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QColor>("start");
    const QColor orange(0xFF, 0x80, 0x00), black(0, 0, 0);
    QTest::newRow("orange, red chosen") << " #ff8000" << true << "#FF0000" << orange;
    QTest::newRow("orange, cancelled") << " #ff8000" << false << " #ff8000" << orange;
    QTest::newRow("word kept as typed") << "rot" << false << "rot" << black;
    QTest::newRow("standard starts black") << "(Standard)" << false << "(Standard)" << black;
    QTest::newRow("five digits, red chosen") << "#00FF0" << true << "#FF0000" << black;
  }
  void colourDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(QString, kept);
    QFETCH(QColor, start);
    ui_testing::UiFixture fixture;
    Page p(fixture);
    auto* edit = p.Get<QLineEdit>("linkColor");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(fixture.project.projectSettings.linkColor, typed.toStdString());
    const bool colour = typed == " #ff8000";
    QCOMPARE(p.Get<CStaticColorPreview>("linkColorPreview")->shownColor(),
             colour ? QColor(0xFF, 0x80, 0x00) : ColoursOf(fixture.project).panel);
    if (confirmed) fixture.dialogs.colours.push_back(QColor(255, 0, 0));
    QTest::mouseClick(p.Get<QPushButton>("linkColorChoose"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.asked.back().kind, AskedDialog::Kind::Colour);
    QCOMPARE(fixture.dialogs.colourStarts.back(), start);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(fixture.project.projectSettings.linkColor, kept.toStdString());
  }

  void standardButtonsReadTheTemplate_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::newRow("background from the file") << "backgroundColor" << "#102030";
    QTest::newRow("border not in the file") << "borderColor" << "(Standard)";
    QTest::newRow("size trimmed") << "textSize" << "12pt";
  }
  void standardButtonsReadTheTemplate() {
    QFETCH(QString, row);
    QFETCH(QString, value);
    ui_testing::UiFixture fixture;
    Page p(fixture);
    auto* edit = p.Get<QLineEdit>(row);
    edit->setText("geändert");
    emit edit->textEdited(edit->text());
    QTest::mouseClick(p.Get<QPushButton>(row + "Standard"), Qt::LeftButton);
    QCOMPARE(edit->text(), value);
  }

  void fontRowSelectsOnlyWholeNames_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("prefix stays") << "Times" << -1 << "Times";
    QTest::newRow("whole name, other case") << "times new roman" << 6 << "Times New Roman";
    QTest::newRow("standard") << "(Standard)" << 0 << "(Standard)";
    QTest::newRow("a font of the user's") << "Fira Sans" << -1 << "Fira Sans";
  }
  void fontRowSelectsOnlyWholeNames() {
    QFETCH(QString, value);
    QFETCH(int, index);
    QFETCH(QString, shown);
    ui_testing::UiFixture fixture;
    Page p(fixture);
    auto* font = p.Get<QComboBox>("fontFace");
    QVERIFY(font->isEditable());
    QCOMPARE(font->count(), 9);
    QCOMPARE(font->itemText(8), QString("Verdana"));
    fixture.project.projectSettings.fontFace = value.toStdString();
    p.pages.settingsPage->ShowValues();
    QCOMPARE(font->currentIndex(), index);
    QCOMPARE(font->currentText(), shown);
    // Typing a prefix completes nothing.
    font->lineEdit()->selectAll();
    QTest::keyClicks(font->lineEdit(), "Georg");
    QCOMPARE(font->currentText(), QString("Georg"));
    QCOMPARE(fixture.project.projectSettings.fontFace, std::string("Georg"));
  }

  void ownPageComesFromTheOwnTemplateDialog() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    const std::string page = fixture.home / "meine seite ä.html";
    testing_support::WriteBytes(page, "<html><body>##GALVORA##</body></html>");
    fixture.dialogs.runDialog = [&page](QDialog& dialog) {
      auto* own = qobject_cast<CSelTemplate*>(&dialog);
      if (!own) return int(QDialog::Rejected);
      own->findChild<QLineEdit*>()->setText(QString::fromStdString(page));
      own->accept();
      return own->result();
    };
    auto* choose = p.Get<QPushButton>("chooseOwnPage");
    QVERIFY(choose->isEnabled());
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(fixture.dialogs.asked.back().caption, QString("Eigene Vorlage"));
    QCOMPARE(p.Get<QLineEdit>("ownPage")->text(), QString::fromStdString(page));
    QCOMPARE(fixture.project.projectSettings.ownPage, page);
  }

  void showThenReadGivesTheSameValues() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    ProjectSettingsValues& values = fixture.project.projectSettings;
    values.columns = 3, values.rows = 4, values.slideDuration = 7000, values.tableWidth = 500;
    values.tableBorder = 5, values.cellSpacing = 6, values.cellPadding = 7;
    values.captionFromIptc = false, values.captionFromJpegComment = true, values.captionFromExif = true;
    values.captionFromFileName = false, values.fadeEffect = false, values.noJavaScript = true;
    values.backgroundColor = "#010203", values.borderColor = "#040506", values.fontFace = "Georgia";
    values.textColor = "#070809", values.linkColor = "blau", values.textSize = "3";
    const ProjectSettingsValues shown = values;
    p.pages.settingsPage->ShowValues();
    ProjectSettingsValues fresh;
    fresh.captionFromExif = false, fresh.fadeEffect = true;
    values = fresh;
    p.pages.settingsPage->ReadControls();
    QCOMPARE(std::vector<int>({values.columns, values.rows, values.slideDuration, values.tableWidth,
                               values.tableBorder, values.cellSpacing, values.cellPadding, values.captionFromIptc,
                               values.captionFromJpegComment, values.captionFromExif, values.captionFromFileName,
                               values.fadeEffect, values.noJavaScript}),
             std::vector<int>({3, 4, 7000, 500, 5, 6, 7, 0, 1, 1, 0, 0, 1}));
    QCOMPARE(std::vector<std::string>({values.backgroundColor, values.borderColor, values.fontFace, values.textColor,
                                       values.linkColor, values.textSize}),
             std::vector<std::string>({"#010203", "#040506", "Georgia", "#070809", "blau", "3"}));
  }
};

GALVORA_UI_TEST_MAIN(TabOptions2Test)
#include "tab_options2_test.moc"

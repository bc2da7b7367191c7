// The image settings page: presets act only on the user's choice, show then
// read gives back every value, the watermark file dialog, the quality slider
// and the IPTC/JPEG dialog behind its button.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include "model/project.h"
#include "ui/iptc_dialog.h"
#include "ui/support/settings_pages.h"
#include "ui/support/ui_fixture.h"

using ui_testing::AskedDialog;
using ui_testing::Control;

namespace {

const char* const kFreeSizes = "[LANG]\nDE=Frei\nID=3001\n[IMAGE]\nENABLEA=1\nENABLEB=1\nENABLEC=1\nENABLEFORMAT=1\n";

struct Page {
  explicit Page(ui_testing::UiFixture& fixture) : pages(fixture) {
    fixture.project.configFolder = fixture.home / "";
    ui_testing::WriteTemplate(fixture.project.configFolder, 3001, kFreeSizes);
    fixture.project.SelectProjectType(3001);
    pages.imagePage->ShowValues();
    pages.window.show();
  }
  template <typename T>
  T* Get(const char* name) {
    return Control<T>(pages.imagePage, name);
  }
  // A choice in a list as the user makes it.
  void Choose(const char* list, int index) {
    auto* combo = Get<QComboBox>(list);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  ui_testing::SettingsPages pages;
};

}  // namespace

class TabOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void listsHoldTheirEntriesInOrder() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    QCOMPARE(p.Get<QComboBox>("presetA")->count(), 20);
    QCOMPARE(p.Get<QComboBox>("presetB")->count(), 21);
    QCOMPARE(p.Get<QComboBox>("presetB")->itemText(2), QString("(Orginalbild)"));
    QCOMPARE(p.Get<QComboBox>("presetA")->itemText(19), QString("3264 x 2448"));
    QCOMPARE(p.Get<QComboBox>("filterIndex")->currentText(), QString("Bi-Linear (gute Ergebnisse, schnell)"));
    QCOMPARE(p.Get<QComboBox>("watermarkPosition")->itemText(8), QString("Unten-Rechts"));
    QCOMPARE(p.Get<QComboBox>("formatIndex")->itemText(4), QString("Graphics Interchange Format (*.gif)"));
    for (const char* list : {"presetA", "presetB", "presetC", "filterIndex", "formatIndex", "watermarkPosition"}) {
      QVERIFY(!p.Get<QComboBox>(list)->isEditable());
    }
  }

  void presetsSetSizeAndLocks_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("editable");
    QTest::newRow("A 640 x 480") << "A" << 10 << "640" << "480" << true;
    QTest::newRow("A none") << "A" << 0 << "0" << "0" << false;
    QTest::newRow("A user") << "A" << 1 << "0" << "0" << true;
    QTest::newRow("B original") << "B" << 2 << "9999" << "9999" << false;
    QTest::newRow("C 3264 x 2448") << "C" << 20 << "3264" << "2448" << true;
    QTest::newRow("C none") << "C" << 0 << "0" << "0" << false;
  }
  void presetsSetSizeAndLocks() {
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, editable);
    ui_testing::UiFixture fixture;
    Page p(fixture);
    p.Get<QLineEdit>(qPrintable("width" + list))->setText("123");  // replaced by the preset
    p.Choose(qPrintable("preset" + list), index);
    for (const auto& [name, text] : {std::pair{"width" + list, width}, std::pair{"height" + list, height}}) {
      auto* edit = p.Get<QLineEdit>(qPrintable(name));
      QCOMPARE(edit->text(), text);
      QCOMPARE(edit->isEnabled(), editable);
      QCOMPARE(edit->toolTip().isEmpty(), editable);
    }
    const SizeRow row = list == "A" ? SizeRow::A : list == "B" ? SizeRow::B : SizeRow::C;
    QCOMPARE(RowWidth(fixture.project.imageSettings, row), width.toInt());
    QCOMPARE(RowState(fixture.project.imageSettings, row).presetIndex, index);
  }

  void presetsIgnoreChangesThatAreNotTheUsers() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    p.Get<QComboBox>("presetA")->setCurrentIndex(10);
    QCOMPARE(fixture.project.imageSettings.widthA, 0);
    QCOMPARE(p.Get<QLineEdit>("widthA")->text(), QString("0"));
  }

  // Every value distinct and not its default: shown, then the project's values
  // reset, then read back from the controls.
  void showThenReadGivesTheSameValues() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    ImageSettingsValues& values = fixture.project.imageSettings;
    values.widthA = 11, values.heightA = 12, values.widthB = 13, values.heightB = 14;
    values.widthC = 15, values.heightC = 16;
    values.prefixA = "pa", values.prefixB = "pb", values.prefixC = "pc";
    values.storageFolder = "Bilder äöü";
    values.filterIndex = 3, values.formatIndex = 4, values.quality = 33, values.watermarkPosition = 7;
    values.watermarkTransparency = 17, values.watermarkSize = 18, values.watermarkOffsetX = 19;
    values.watermarkOffsetY = 20;
    const ImageSettingsValues shown = values;
    p.pages.imagePage->ShowValues();
    const ImageSettingsValues fresh;
    values = fresh;
    values.rowA = shown.rowA, values.rowB = shown.rowB, values.rowC = shown.rowC;
    p.pages.imagePage->ReadControls();
    QCOMPARE(std::vector<int>({values.widthA, values.heightA, values.widthB, values.heightB, values.widthC,
                               values.heightC, values.filterIndex, values.formatIndex, values.quality,
                               values.watermarkPosition, values.watermarkTransparency, values.watermarkSize,
                               values.watermarkOffsetX, values.watermarkOffsetY}),
             std::vector<int>({11, 12, 13, 14, 15, 16, 3, 4, 33, 7, 17, 18, 19, 20}));
    QCOMPARE(std::vector<std::string>({values.prefixA, values.prefixB, values.prefixC, values.storageFolder}),
             std::vector<std::string>({"pa", "pb", "pc", "Bilder äöü"}));
  }

  // A read for an action keeps what the core set since the last show (a
  // template chosen, a project opened) and what the user typed.
  void takingValuesKeepsTheCoresChanges() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    ui_testing::TypeOver(p.Get<QLineEdit>("prefixB"), "typed");
    fixture.project.imageSettings.widthA = 321;
    fixture.project.projectSettings.columns = 7;
    QVERIFY(p.pages.imagePage->TakeValues());
    QVERIFY(p.pages.settingsPage->TakeValues());
    QCOMPARE(fixture.project.imageSettings.widthA, 321);
    QCOMPARE(fixture.project.projectSettings.columns, 7);
    QCOMPARE(fixture.project.imageSettings.prefixB, std::string("typed"));
  }

  void watermarkFileIsChosenAndCleared() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    const QString path = QString::fromUtf8("/home/user/Mein Wasserzeichen/Zeichen für Bilder.png");
    fixture.dialogs.files.push_back({path});
    QTest::mouseClick(p.Get<QPushButton>("chooseWatermark"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.asked.back().kind, AskedDialog::Kind::OpenFiles);
    QCOMPARE(fixture.dialogs.asked.back().caption, QString::fromUtf8("Bilddatei auswählen"));
    // Each filter as the file dialog reads it: a name, then its patterns in the last brackets.
    const QStringList filters = fixture.dialogs.asked.back().text.split(";;");
    const QStringList patterns{"*.jpg *.jpeg *.jif *.jpe *.gif *.bmp *.png *.tif *.tiff *.psd *.heic *.heif *.hif "
                               "*.avif *.webp",
                               "*.jpg *.jpeg *.jif *.jpe", "*.gif", "*.bmp", "*.png", "*.tif *.tiff", "*.psd",
                               "*.heic *.heif *.hif", "*.avif", "*.webp"};
    QCOMPARE(filters.size(), patterns.size());
    const QRegularExpression entry("^(.*) \\(([^()]*)\\)$");
    for (int index = 0; index < filters.size(); ++index) {
      QCOMPARE(entry.match(filters[index]).captured(2), patterns[index]);
    }
    QVERIFY(filters[1].startsWith("JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe)"));
    QCOMPARE(fixture.project.imageSettings.watermarkFile, path.toStdString());
    QCOMPARE(p.Get<QLineEdit>("watermarkFile")->text(), path);
    QVERIFY(p.Get<QLineEdit>("watermarkFile")->isReadOnly());

    QTest::mouseClick(p.Get<QPushButton>("chooseWatermark"), Qt::LeftButton);  // cancelled
    QCOMPARE(fixture.project.imageSettings.watermarkFile, path.toStdString());
    QTest::mouseClick(p.Get<QPushButton>("clearWatermark"), Qt::LeftButton);
    QCOMPARE(fixture.project.imageSettings.watermarkFile, std::string());
    QCOMPARE(p.Get<QLineEdit>("watermarkFile")->text(), QString());
  }

  // "Originalnamen behalten" is for batch conversion only: other types lock it.
  void keepNamesIsOfferedForBatchConversionOnly() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    auto* keep = p.Get<QCheckBox>("keepNames");
    QCOMPARE(keep->text(), QString::fromUtf8("Originalnamen behalten"));
    QVERIFY(keep->isEnabled());
    QVERIFY(!keep->isChecked());
    QTest::mouseClick(keep, Qt::LeftButton);
    QVERIFY(fixture.project.imageSettings.keepNames);
    ui_testing::WriteTemplate(fixture.project.configFolder, 1001, "[LANG]\nDE=Album\nID=1001\n[IMAGE]\nENABLEA=1\n");
    fixture.project.SelectProjectType(1001);
    p.pages.imagePage->ShowValues();
    QVERIFY(!keep->isEnabled());
  }

  void qualitySliderRangeAndTip() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    auto* slider = p.Get<QSlider>("quality");
    QCOMPARE(slider->minimum(), 25);
    QCOMPARE(slider->maximum(), 100);
    QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
    QCOMPARE(slider->value(), 75);
    slider->setValue(90);
    QCOMPARE(fixture.project.imageSettings.quality, 90);
    QCOMPARE(slider->toolTip(), QString("90"));
  }

  void metadataButtonOpensTheDialogAndTakesItsTextsOnOk() {
    ui_testing::UiFixture fixture;
    Page p(fixture);
    fixture.project.iptcTitle = "Alt";
    fixture.dialogs.runDialog = [](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("iptcTitle")->setText("  Hochzeit  ");
      return int(QDialog::Accepted);
    };
    QTest::mouseClick(p.Get<QPushButton>("editMetadataTexts"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.asked.back().caption, QString("IPTC/JPEG Bildbeschreibung bearbeiten"));
    QCOMPARE(fixture.project.iptcTitle, std::string("Hochzeit"));

    fixture.dialogs.runDialog = [](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("iptcTitle")->setText("Verworfen");
      return int(QDialog::Rejected);
    };
    QTest::mouseClick(p.Get<QPushButton>("editMetadataTexts"), Qt::LeftButton);
    QCOMPARE(fixture.project.iptcTitle, std::string("Hochzeit"));
  }
};

GALVORA_UI_TEST_MAIN(TabOptionsTest)
#include "tab_options_test.moc"

// The IPTC/JPEG dialog: opening with the project's texts, the two caption check
// boxes, "Übernehmen" and "Abbrechen", and "Als Standard speichern".
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/project.h"
#include "platform/profile.h"
#include "support/test_support.h"
#include "ui/iptc_dialog.h"
#include "ui/support/ui_fixture.h"

namespace {

// Looks a child up by object name and type; the result is null when no child of type T carries
// that name.
template <typename T>
T* Get(QWidget& dialog, const char* name) {
  return dialog.findChild<T*>(name);
}

// Replaces the text the way a user would: select-all plus Backspace empties the edit, then each
// character arrives as its own key event, so the edit's input handling and user-edit signals run,
// which setText would skip.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class IptcDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // The project's texts are set before the dialog is built and are then found in its controls. The
  // plain caption "Kommentar" leaves its box unchecked and its edit open, while the JPEG comment
  // equal to "<IMAGE>" shows its box checked and its edit locked but still showing that marker.
  void opensWithTheProjectsTexts() {
    ui_testing::UiFixture fixture;
    fixture.project.iptcTitle = "Titel ä";
    fixture.project.iptcCaption = "Kommentar";
    fixture.project.jpegComment = "<IMAGE>";
    CIPTCTags dialog(fixture.services);
    QCOMPARE(dialog.windowTitle(), QString("IPTC/JPEG Bildbeschreibung bearbeiten"));
    QCOMPARE(Get<QLineEdit>(dialog, "iptcTitle")->text(), QString::fromUtf8("Titel ä"));
    QVERIFY(!Get<QCheckBox>(dialog, "iptcCaptionFromImage")->isChecked());
    QVERIFY(Get<QLineEdit>(dialog, "iptcCaption")->isEnabled());
    QVERIFY(Get<QCheckBox>(dialog, "jpegCommentFromImage")->isChecked());
    QVERIFY(!Get<QLineEdit>(dialog, "jpegComment")->isEnabled());
    QCOMPARE(Get<QLineEdit>(dialog, "jpegComment")->text(), QString("<IMAGE>"));
    // Because apply is the default button, Return in any edit accepts the dialog, which
    // applyTakesTheTextsTrimmed relies on.
    QVERIFY(Get<QPushButton>(dialog, "apply")->isDefault());
    QVERIFY(!dialog.findChildren<QLabel*>().isEmpty());
  }

  // Each row pairs a check box with the edit it governs, so one test body covers both caption
  // fields.
  void checkBoxesReplaceTheComment_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("edit");
    QTest::newRow("IPTC") << "iptcCaptionFromImage" << "iptcCaption";
    QTest::newRow("JPEG") << "jpegCommentFromImage" << "jpegComment";
  }
  // The author edit is filled first to show that a click touches only its own edit. The first
  // click puts "<IMAGE>" in the edit and locks it. The second click empties the edit rather than
  // bringing "getippt" back, and unlocks it.
  void checkBoxesReplaceTheComment() {
    QFETCH(QString, box);
    QFETCH(QString, edit);
    ui_testing::UiFixture fixture;
    CIPTCTags dialog(fixture.services);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(edit);
    auto* check = dialog.findChild<QCheckBox*>(box);
    Type(field, "getippt");
    Type(Get<QLineEdit>(dialog, "iptcAuthor"), "Autor");
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(field->text(), QString("<IMAGE>"));
    QVERIFY(!field->isEnabled());
    QCOMPARE(Get<QLineEdit>(dialog, "iptcAuthor")->text(), QString("Autor"));
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(field->text(), QString());
    QVERIFY(field->isEnabled());
    // Only a click acts: a mark set by code changes no text.
    check->setChecked(true);
    QCOMPARE(field->text(), QString());
  }

  // Worked values: "  Hochzeit " becomes "Hochzeit", "  " becomes empty, and the line break inside
  // the author becomes one space. Return in the title edit fires the default apply button, so the
  // result is Accepted. Texts() only takes effect once it is handed to the project.
  void applyTakesTheTextsTrimmed() {
    ui_testing::UiFixture fixture;
    CIPTCTags dialog(fixture.services);
    dialog.show();
    Type(Get<QLineEdit>(dialog, "iptcTitle"), "  Hochzeit ");
    Type(Get<QLineEdit>(dialog, "iptcCopyright"), "  ");
    // setText is used because Return typed into a QLineEdit would not become a newline.
    Get<QLineEdit>(dialog, "iptcAuthor")->setText("Zeile eins\nZeile zwei");  // as a paste may leave it
    QTest::keyClick(Get<QLineEdit>(dialog, "iptcTitle"), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    fixture.project.SetMetadataTexts(dialog.Texts());
    QCOMPARE(fixture.project.iptcTitle, std::string("Hochzeit"));
    QCOMPARE(fixture.project.iptcCopyright, std::string());
    QCOMPARE(fixture.project.iptcAuthor, std::string("Zeile eins Zeile zwei"));
  }

  // Escape ends the dialog as Rejected without any button being pressed.
  void escapeCancels() {
    ui_testing::UiFixture fixture;
    CIPTCTags dialog(fixture.services);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // The defaults go to the settings file, the project keeps its texts.
  void saveDefaultsThenCancel() {
    // The project title "Projekt" must survive. The dialog gets " Standard " with its spaces, an
    // over-long author and a checked caption box. Saving keeps the dialog open and shows a note,
    // and cancelling afterwards hands nothing to the project.
    ui_testing::UiFixture fixture;
    fixture.project.iptcTitle = "Projekt";
    CIPTCTags dialog(fixture.services);
    dialog.show();
    // "ü" takes two bytes in UTF-8, so the loop stops at 150 characters, which is 300 bytes. That
    // is more than the read keeps, and at least 256 bytes must remain.
    QString longText;
    while (longText.toUtf8().size() < 300) longText += QString::fromUtf8("ü");
    Type(Get<QLineEdit>(dialog, "iptcTitle"), " Standard ");
    Get<QLineEdit>(dialog, "iptcAuthor")->setText(longText);
    QTest::mouseClick(Get<QCheckBox>(dialog, "iptcCaptionFromImage"), Qt::LeftButton);
    QTest::mouseClick(Get<QPushButton>(dialog, "saveDefaults"), Qt::LeftButton);
    QCOMPARE(dialog.savedNote(), QString("Als Standard gespeichert."));
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(Get<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fixture.project.iptcTitle, std::string("Projekt"));
    const std::string text = testing_support::ReadBytes(fixture.project.iniPath);
    // The file keeps the title untrimmed and the caption as the "<IMAGE>" marker from the checked
    // box. TITLE must directly follow the [IPTC] header and directly precede AUTHOR.
    QVERIFY(text.find("TITLE= Standard \n") != std::string::npos);
    QVERIFY(text.find("CAPTION=<IMAGE>\n") != std::string::npos);
    QVERIFY(text.find("[IPTC]\nTITLE=") != std::string::npos);
    QVERIFY(text.find("TITLE= Standard \nAUTHOR=") != std::string::npos);
    // At the next start: trimmed, and the long text cut at a character boundary.
    CProject next;
    next.iniPath = fixture.project.iniPath;
    next.ReadSettingsFile();
    QCOMPARE(next.iptcTitle, std::string("Standard"));
    QCOMPARE(next.iptcCaption, std::string("<IMAGE>"));
    // Turning the bytes into a QString and back gives the same bytes only if the cut did not split
    // a two-byte "ü".
    QVERIFY(QString::fromStdString(next.iptcAuthor).toUtf8() == QByteArray::fromStdString(next.iptcAuthor));
    QVERIFY(longText.startsWith(QString::fromStdString(next.iptcAuthor)));
    QVERIFY(next.iptcAuthor.size() >= 256);
  }

  // The path lies inside /proc, where no folder can be created. OnSaveDefaults is called without
  // showing the dialog and must put the failing path into the note.
  void unwritableSettingsFileIsSaid() {
    ui_testing::UiFixture fixture;
    fixture.project.iniPath = "/proc/nicht/config.ini";
    CIPTCTags dialog(fixture.services);
    dialog.OnSaveDefaults();
    QCOMPARE(dialog.savedNote(), QString::fromUtf8("Speichern nicht möglich: /proc/nicht/config.ini"));
  }
};

GALVORA_UI_TEST_MAIN(IptcDialogTest)
#include "iptc_dialog_test.moc"

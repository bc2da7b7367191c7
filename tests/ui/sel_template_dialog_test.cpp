// The own-template dialog as the user meets it: its checks in order with their
// messages, and the control set it selects on opening and restores on cancel.
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "model/project.h"
#include "support/test_support.h"
#include "ui/list_box_st.h"
#include "ui/sel_template_dialog.h"
#include "ui/support/ui_fixture.h"

using ui_testing::AskedDialog;

namespace {

// The item role under which SelectedSet and the cancel test read each set list entry's control set
// number.
constexpr int kSetNumberRole = Qt::UserRole + 1;

// Gives the number stored on the set list's current entry, or -1 when no entry is current.
int SelectedSet(const CSelTemplate& dialog) {
  const QModelIndex current = dialog.SetList()->currentIndex();
  return current.isValid() ? current.data(kSetNumberRole).toInt() : -1;
}

}  // namespace

// The dialog gets the fixture's services, so its messages are recorded in f.dialogs.asked instead
// of being shown.
class SelTemplateDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // The rows follow the order of the checks. An empty or blank path asks for a file. A missing
  // file or a folder cannot be opened. A file without the exact upper-case marker is refused. The
  // marker counts wherever it stands, even inside an HTML comment, and a file name with an umlaut
  // is accepted.
  void okChecksThePageInOrder_data() {
    QTest::addColumn<QString>("file");     // written below the fixture's home, or "" for none
    QTest::addColumn<QString>("content");  // of the file; "<folder>" makes a folder
    QTest::addColumn<QString>("message");  // empty: the dialog closes with OK
    const QString choose = QString::fromUtf8("Bitte wählen Sie eine Datei als Vorlage aus.");
    const QString unreadable = QString::fromUtf8("Die ausgewählte Datei kann nicht geöffnet werden.");
    const QString marker = QString::fromUtf8(
        "Die Webseite (*.htm) muss den Platzhalter ##GALVORA## enthalten (Großschreibung und Rauten beachten).");
    QTest::newRow("nothing") << "" << "" << choose;
    QTest::newRow("spaces") << "   " << "" << choose;
    QTest::newRow("missing file") << "gone.htm" << "<missing>" << unreadable;
    QTest::newRow("a folder") << "ordner.htm" << "<folder>" << unreadable;
    QTest::newRow("lower-case marker") << "klein.htm" << "<p>##galvora##</p>" << marker;
    QTest::newRow("no marker") << "leer.htm" << "<p>nichts</p>" << marker;
    QTest::newRow("marker in a comment") << "kommentar.htm" << "<!-- ##GALVORA## -->" << "";
    QTest::newRow("marker with umlaut name") << "Übersicht.htm" << "<div>##GALVORA##</div>" << "";
  }
  void okChecksThePageInOrder() {
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QString, message);
    ui_testing::UiFixture f;
    QString path = file;
    // A blank name reaches the dialog as it is, so "   " tests the spaces-only case.
    if (!file.trimmed().isEmpty()) {
      const std::string full = f.home / file.toStdString();
      if (content == "<folder>") std::filesystem::create_directories(full);
      else if (content != "<missing>") testing_support::WriteBytes(full, content.toStdString());
      // Spaces are added around every real path, so the accepted case also checks that ownPage is
      // stored trimmed.
      path = "  " + QString::fromStdString(full) + " ";
    }
    CSelTemplate dialog(f.services);
    dialog.show();
    dialog.findChild<QLineEdit*>()->setText(path);
    // accept() runs the dialog's checks. On a failure the dialog stays open and exactly one
    // Information message with the caption "Fehler in der Vorlage" is recorded.
    dialog.accept();
    if (message.isEmpty()) {
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QVERIFY(f.dialogs.asked.empty());
      QCOMPARE(QString::fromStdString(f.project.projectSettings.ownPage), path.trimmed());
      return;
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.dialogs.asked.size(), std::size_t(1));
    QCOMPARE(f.dialogs.asked[0].kind, AskedDialog::Kind::Information);
    QCOMPARE(f.dialogs.asked[0].caption, QString("Fehler in der Vorlage"));
    QCOMPARE(f.dialogs.asked[0].text, message);
  }

  // Set 103 is listed, so it is selected as it is. Set 4711 is not listed, so the dialog falls
  // back to 101 and writes 101 into the project.
  void openingSelectsTheProjectsSetAndCancelRestoresIt_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("selected");
    QTest::newRow("a listed set") << 103 << 103;
    QTest::newRow("an unknown set") << 4711 << 101;
  }
  // Opening the dialog already writes the selection into the project, and changing the current
  // entry writes again. reject() then restores the number the project had before, even an unlisted
  // one such as 4711.
  void openingSelectsTheProjectsSetAndCancelRestoresIt() {
    QFETCH(int, before);
    QFETCH(int, selected);
    ui_testing::UiFixture f;
    f.project.controlSet = before;
    CSelTemplate dialog(f.services);
    QCOMPARE(SelectedSet(dialog), selected);
    QCOMPARE(f.project.controlSet, selected);
    // Row 1 is the list's second entry, so the selection moves away from the one chosen on
    // opening.
    const QModelIndex other = dialog.SetList()->model()->index(1, 0);
    dialog.SetList()->setCurrentIndex(other);
    QCOMPARE(f.project.controlSet, other.data(kSetNumberRole).toInt());
    dialog.reject();
    QCOMPARE(f.project.controlSet, before);
  }
};

GALVORA_UI_TEST_MAIN(SelTemplateDialogTest)
#include "sel_template_dialog_test.moc"

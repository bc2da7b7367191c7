// The project page: the catalogue, every control of the settings pages after a
// node is chosen, the preview, the question before albums would be lost, and
// the new project.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <functional>
#include <memory>

#include "model/project.h"
#include "support/test_support.h"
#include "ui/explorer_view.h"
#include "ui/support/settings_pages.h"
#include "ui/support/ui_fixture.h"

using ui_testing::AskedDialog;
using ui_testing::Control;

namespace {

// Tooltip that every disabled control must carry once a template node is chosen; the loop in
// everyControlShowsWhatTheCoreLeft compares each disabled control against it.
const char* const kLockedByType = "Durch die gewählte Projektart festgelegt.";
// Tooltip expected on the disabled controls when the chosen node is a group such as 4000, not a
// template.
const char* const kChooseFirst = "Bitte wählen Sie zuerst auf der Seite „Projektauswahl“ eine Vorlage aus.";

// A CONFIG folder written by the test, in place before the catalogue is built.
struct TestTemplates {
  // Each test builds this after UiFixture and before SettingsPages, so the six template files are
  // already on disk when the pages read the CONFIG folder.
  explicit TestTemplates(ui_testing::UiFixture& fixture) {
    CProject& project = fixture.project;
    project.configFolder = fixture.home / "CONFIG/";
    // create_directories makes the missing parents as well, and does nothing if the folder is
    // already there.
    std::filesystem::create_directories(project.configFolder);
    const std::string& folder = project.configFolder;
    // Template 1001 carries no ENABLE key, so the "all locked" row expects no colour row enabled.
    // It still presets sizes A and B, 4 by 3 pictures, and a table width and border, which the
    // page must show as locked values.
    ui_testing::WriteTemplate(folder, 1001,
                              "[LANG]\nDE=Gesperrt\nID=1001\n[FOLDER]\nSUB=1\n[IMAGE]\nSIZEAX=100\nSIZEAY=75\n"
                              "SIZEBX=640\nSIZEBY=480\n[PROJECT]\nIMAGEX=4\nIMAGEY=3\n[TABLE]\nWIDTH=600\nBORDER=2\n");
    // Template 1002 sets every ENABLE key, so the "all free" row expects all six colour rows
    // enabled. rootAppliesNothing relies on its SIZEAX=120 staying in widthA after the root is
    // chosen.
    ui_testing::WriteTemplate(folder, 1002,
                              "[LANG]\nDE=Frei\nID=1002\n[IMAGE]\nENABLEA=1\nENABLEB=1\nENABLEC=1\nENABLEFORMAT=1\n"
                              "SIZEAX=120\nSIZEAY=90\n[PROJECT]\nENABLEXY=1\nENABLETEMPLATE=1\n[TABLE]\nENABLEWIDTH=1\n"
                              "ENABLEBORDER=1\nENABLEPADDING=1\nENABLESPACING=1\n[COLFONTS]\nENABLE=1\n"
                              "BACKGROUNDCOLOR=#FFFFFF\nTEXTFONT=Georgia\n[JAVA]\nENABLE=1\n");
    // COLFONTS has ENABLE=0 but gives a text colour; the "only the text colour" row expects
    // exactly the textColor row to be enabled.
    ui_testing::WriteTemplate(folder, 4001,
                              "[LANG]\nDE=Nur Schriftfarbe\nID=4001\n[IMAGE]\nSIZEAX=80\nSIZEAY=60\n[COLFONTS]\n"
                              "ENABLE=0\nTEXTCOLOR=#333333\n[JAVA]\nENABLE=1\n");
    // All three image rows are enabled but no size A is given. The test expects presetA to show
    // "(Kein Bild)", widthA to be disabled and widthB to show 800.
    ui_testing::WriteTemplate(folder, 3001,
                              "[LANG]\nDE=Ohne A\nID=3001\n[IMAGE]\nENABLEA=1\nENABLEB=1\nENABLEC=1\nSIZEBX=800\n"
                              "SIZEBY=600\n");
    // For this node the test expects the noJavaScript box to stay disabled, whatever the JAVA
    // section says.
    ui_testing::WriteTemplate(folder, 2003, "[LANG]\nDE=Eigene\nID=2003\n[PROJECT]\nENABLETEMPLATE=1\n[JAVA]\nENABLE=1\n");
    // This file has no DE name, a line without a key, a section header missing its closing bracket
    // and values that are not numbers. The "garbage file" row expects the node to be chosen
    // anyway, with no colour row enabled.
    ui_testing::WriteTemplate(folder, 5001, "[LANG]\nID=5001\ngarbage \x01\x02 without a key\n==\n[IMAGE\nENABLEA=yes\nSIZEAX=abc\n");
  }
};

// The text a control shows: a field's text, a list's entry, a box's mark.
QString Shown(QWidget* control) {
  // qobject_cast yields null for any other widget type, so only the branch that matches the
  // control's class returns.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* list = qobject_cast<QComboBox*>(control)) {
    // A fixed list is compared by its index, written as a number, so it matches
    // Number(presetIndex) or Number(formatIndex) from the table.
    return list->isEditable() ? list->currentText() : QString::number(list->currentIndex());
  }
  // A box gives "1" or "0", which matches Number() of a 0/1 core field such as noJavaScript.
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "1" : "0";
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  // Buttons and other widgets give an empty string; their table rows have no value getter, so it
  // is never compared.
  return {};
}

// One row of the control table: the control's object name, the text it must show and whether it
// must be enabled, both read from the project after the choice.
struct ControlCheck {
  const char* name;
  std::function<QString(const CProject&)> value;  // null for a button
  std::function<bool(const CProject&)> enabled;
};

// Helpers that turn core integers and UTF-8 strings into the QString a control shows.
QString Number(std::int32_t value) { return QString::number(value); }
QString Utf8(const std::string& value) { return QString::fromStdString(value); }

// Every control a template presets or locks, with the core value it must show.
std::vector<ControlCheck> ControlTable() {
  using P = const CProject&;
  // Expected values come from the project, not from fixed numbers, so the page is checked against
  // whatever the core decided for each template. sizeRulesText and ownPage are always expected
  // enabled. Each choose or standard button shares the enabled flag of its field.
  return {
      {"presetA", [](P p) { return Number(p.imageSettings.rowA.presetIndex); }, [](P p) { return p.imageSettings.rowA.listEnabled; }},
      {"widthA", [](P p) { return Number(p.imageSettings.widthA); }, [](P p) { return p.imageSettings.rowA.widthEnabled; }},
      {"heightA", [](P p) { return Number(p.imageSettings.heightA); }, [](P p) { return p.imageSettings.rowA.heightEnabled; }},
      {"presetB", [](P p) { return Number(p.imageSettings.rowB.presetIndex); }, [](P p) { return p.imageSettings.rowB.listEnabled; }},
      {"widthB", [](P p) { return Number(p.imageSettings.widthB); }, [](P p) { return p.imageSettings.rowB.widthEnabled; }},
      {"heightB", [](P p) { return Number(p.imageSettings.heightB); }, [](P p) { return p.imageSettings.rowB.heightEnabled; }},
      {"presetC", [](P p) { return Number(p.imageSettings.rowC.presetIndex); }, [](P p) { return p.imageSettings.rowC.listEnabled; }},
      {"widthC", [](P p) { return Number(p.imageSettings.widthC); }, [](P p) { return p.imageSettings.rowC.widthEnabled; }},
      {"heightC", [](P p) { return Number(p.imageSettings.heightC); }, [](P p) { return p.imageSettings.rowC.heightEnabled; }},
      {"formatIndex", [](P p) { return Number(p.imageSettings.formatIndex); }, [](P p) { return p.imageSettings.formatEnabled; }},
      {"sizeRulesText", [](P p) { return Utf8(p.imageSettings.sizeRulesText); }, [](P) { return true; }},
      {"columns", [](P p) { return Number(p.projectSettings.columns); }, [](P p) { return p.projectSettings.columnsRowsEnabled; }},
      {"rows", [](P p) { return Number(p.projectSettings.rows); }, [](P p) { return p.projectSettings.columnsRowsEnabled; }},
      {"ownPage", [](P p) { return Utf8(p.projectSettings.ownPage); }, [](P) { return true; }},
      {"chooseOwnPage", nullptr, [](P p) { return p.projectSettings.ownPageEnabled; }},
      {"fadeEffect", [](P p) { return Number(p.projectSettings.fadeEffect); }, [](P p) { return p.projectSettings.slideshowOptionsEnabled; }},
      {"slideDuration", [](P p) { return Number(p.projectSettings.slideDuration); }, [](P p) { return p.projectSettings.slideshowOptionsEnabled; }},
      {"noJavaScript", [](P p) { return Number(p.projectSettings.noJavaScript); }, [](P p) { return p.projectSettings.noJavaScriptEnabled; }},
      {"tableWidth", [](P p) { return Number(p.projectSettings.tableWidth); }, [](P p) { return p.projectSettings.tableWidthEnabled; }},
      {"tableBorder", [](P p) { return Number(p.projectSettings.tableBorder); }, [](P p) { return p.projectSettings.tableBorderEnabled; }},
      {"cellSpacing", [](P p) { return Number(p.projectSettings.cellSpacing); }, [](P p) { return p.projectSettings.cellSpacingEnabled; }},
      {"cellPadding", [](P p) { return Number(p.projectSettings.cellPadding); }, [](P p) { return p.projectSettings.cellPaddingEnabled; }},
      {"backgroundColor", [](P p) { return Utf8(p.projectSettings.backgroundColor); }, [](P p) { return p.projectSettings.backgroundColorEnabled; }},
      {"backgroundColorChoose", nullptr, [](P p) { return p.projectSettings.backgroundColorEnabled; }},
      {"backgroundColorStandard", nullptr, [](P p) { return p.projectSettings.backgroundColorEnabled; }},
      {"borderColor", [](P p) { return Utf8(p.projectSettings.borderColor); }, [](P p) { return p.projectSettings.borderColorEnabled; }},
      {"borderColorChoose", nullptr, [](P p) { return p.projectSettings.borderColorEnabled; }},
      {"fontFace", [](P p) { return Utf8(p.projectSettings.fontFace); }, [](P p) { return p.projectSettings.fontFaceEnabled; }},
      {"textColor", [](P p) { return Utf8(p.projectSettings.textColor); }, [](P p) { return p.projectSettings.textColorEnabled; }},
      {"textColorStandard", nullptr, [](P p) { return p.projectSettings.textColorEnabled; }},
      {"linkColor", [](P p) { return Utf8(p.projectSettings.linkColor); }, [](P p) { return p.projectSettings.linkColorEnabled; }},
      {"textSize", [](P p) { return Utf8(p.projectSettings.textSize); }, [](P p) { return p.projectSettings.textSizeEnabled; }},
      {"textSizeStandard", nullptr, [](P p) { return p.projectSettings.textSizeEnabled; }},
  };
}

}  // namespace

// Each slot builds its own UiFixture and SettingsPages, so no project or window state carries over
// from one test to the next.
class TabProjectTest : public QObject {
  Q_OBJECT
 private slots:
  // No TestTemplates here, so the catalogue is built from the fixture's own CONFIG folder.
  void catalogueWithRootExpandedAndNumbers() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    QTreeWidget* tree = pages.projectPage->tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QString("Ostrel Galvora"));
    QVERIFY(root->isExpanded());
    QCOMPARE(root->childCount(), 7);
    QCOMPARE(root->child(0)->text(0), QString("Webalbum ohne Diashow"));
    // kNumberRole holds each node's type number: 1000 for the first group and 1001 for its first
    // template.
    QCOMPARE(root->child(0)->data(0, CTabProject::kNumberRole).toInt(), 1000);
    QCOMPARE(root->child(0)->child(0)->data(0, CTabProject::kNumberRole).toInt(), 1001);
    QCOMPARE(root->child(6)->childCount(), 3);
    // Before anything is chosen the project type is 0, the root's number.
    QCOMPARE(fixture.project.projectType, 0);
    // The browser loads asynchronously, so the check is retried for up to 20 seconds until the
    // root's information page 0.html is shown.
    QTRY_COMPARE_WITH_TIMEOUT(pages.projectPage->browser()->url(),
                              CExplorer1::FileUrl(fixture.project.appFolder + "resources/DE/0.html"), 20000);
  }

  // Columns: the node to choose, the colour rows that must end up enabled, and the tooltip
  // expected on disabled controls.
  void everyControlShowsWhatTheCoreLeft_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("enabledColourRows");
    QTest::addColumn<QString>("lockTip");
    QTest::newRow("all locked") << 1001 << QStringList{} << kLockedByType;
    QTest::newRow("all free") << 1002
                              << QStringList{"backgroundColor", "borderColor", "fontFace", "textColor", "linkColor",
                                             "textSize"}
                              << kLockedByType;  // size C, which the template leaves at 0
    QTest::newRow("only the text colour") << 4001 << QStringList{"textColor"} << kLockedByType;
    QTest::newRow("3001 without size A") << 3001 << QStringList{} << kLockedByType;
    QTest::newRow("2003") << 2003 << QStringList{} << kLockedByType;
    QTest::newRow("garbage file") << 5001 << QStringList{} << kLockedByType;
    // 4000 is a group, not a template, so its disabled controls carry kChooseFirst.
    QTest::newRow("a group") << 4000 << QStringList{} << kChooseFirst;
  }
  void everyControlShowsWhatTheCoreLeft() {
    QFETCH(int, type);
    QFETCH(QStringList, enabledColourRows);
    QFETCH(QString, lockTip);
    ui_testing::UiFixture fixture;
    TestTemplates templates(fixture);
    ui_testing::SettingsPages pages(fixture);
    // Values a user typed before: the template replaces those it presets.
    fixture.project.projectSettings.slideDuration = 9000;
    // The typed 9000 is pushed into the page before the choice. The last check expects 5000 for
    // every row, the group included, so it proves that choosing a node replaced it.
    pages.settingsPage->ShowValues();
    // Choose selects the node with this number; the project type follows even when the node is a
    // group.
    QVERIFY(pages.Choose(type));
    QCOMPARE(fixture.project.projectType, type);
    // Each control must exist under its object name, show the core value unless it is a button,
    // and match the core's enabled flag. When disabled, it must carry lockTip.
    for (const ControlCheck& check : ControlTable()) {
      auto* control = Control<QWidget>(&pages.window, check.name);
      QVERIFY2(control, check.name);
      if (check.value) QCOMPARE(Shown(control), check.value(fixture.project));
      QCOMPARE(control->isEnabled(), check.enabled(fixture.project));
      if (!control->isEnabled()) QVERIFY2(control->toolTip() == lockTip, check.name);
    }
    // The six colour rows are also checked against the data row, so a wrong enabled flag in the
    // core cannot pass just because the page mirrors it.
    for (const char* row : {"backgroundColor", "borderColor", "fontFace", "textColor", "linkColor", "textSize"}) {
      QCOMPARE(Control<QWidget>(&pages.window, row)->isEnabled(), enabledColourRows.contains(row));
    }
    // What the core decided, stated once more for the telling nodes.
    if (type == 3001) {
      QCOMPARE(Control<QComboBox>(&pages.window, "presetA")->currentText(), QString("(Kein Bild)"));
      QVERIFY(!Control<QLineEdit>(&pages.window, "widthA")->isEnabled());
      QCOMPARE(Control<QLineEdit>(&pages.window, "widthB")->text(), QString("800"));
    }
    if (type == 2003) QVERIFY(!Control<QCheckBox>(&pages.window, "noJavaScript")->isEnabled());
    // For 1001 the size A list shows the "(Benutzer)" entry, since the template gives its own size
    // A rather than a preset.
    if (type == 1001) QCOMPARE(Control<QComboBox>(&pages.window, "presetA")->currentText(), QString("(Benutzer)"));
    QCOMPARE(Control<QLineEdit>(&pages.window, "slideDuration")->text(), QString("5000"));
  }

  // Choosing the root after template 1002 changes the type to 0 but leaves 1002's values and
  // enabled states on the page.
  void rootAppliesNothing() {
    ui_testing::UiFixture fixture;
    TestTemplates templates(fixture);
    ui_testing::SettingsPages pages(fixture);
    QVERIFY(pages.Choose(1002));
    QVERIFY(pages.Choose(0));
    QCOMPARE(fixture.project.projectType, 0);
    QVERIFY(Control<QLineEdit>(&pages.window, "widthA")->isEnabled());
    // 120 is 1002's SIZEAX, still shown after the root was chosen.
    QCOMPARE(Control<QLineEdit>(&pages.window, "widthA")->text(), QString("120"));
  }

  // Without TestTemplates, 1001 comes from the fixture's CONFIG. Choosing it writes temp.html in
  // the data folder naming the template and its picture, then loads that file into the preview.
  void templatePreviewNamesTheTemplateAndItsPicture() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    QVERIFY(pages.Choose(1001));
    const std::string temp = fixture.project.dataFolder + "temp.html";
    const std::string text = testing_support::ReadBytes(temp);
    QVERIFY(text.find("Klassisch hell") != std::string::npos);
    // The picture's file URL is compared in its fully encoded form, the form the written HTML is
    // expected to hold.
    QVERIFY(text.find(CExplorer1::FileUrl(fixture.project.appFolder + "resources/IMAGES/1001.jpg")
                          .toString(QUrl::FullyEncoded)
                          .toStdString()) != std::string::npos);
    CExplorer1* browser = pages.projectPage->browser();
    // Both the URL and the page title arrive only after an asynchronous load, hence the 20-second
    // retries.
    QTRY_COMPARE_WITH_TIMEOUT(browser->url(), CExplorer1::FileUrl(temp), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QString("Vorschau: Klassisch hell"), 20000);
  }

  // A group shows its own information page and, with no template in force, the rules label shows
  // kNoTemplateRulesText.
  void groupShowsItsInformationPage() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    QVERIFY(pages.Choose(4000));
    QCOMPARE(fixture.project.projectType, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(pages.projectPage->browser()->url(),
                              CExplorer1::FileUrl(fixture.project.appFolder + "resources/DE/4000.html"), 20000);
    QCOMPARE(Control<QLabel>(&pages.window, "sizeRulesText")->text(),
             QString::fromUtf8(kNoTemplateRulesText.data(), kNoTemplateRulesText.size()));
  }

  void missingInformationPageIsNamedInThePreview() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    // appFolder is moved to an empty folder after the pages are built, so the information page for
    // 5000 cannot be found.
    fixture.project.appFolder = fixture.home / "leer/";
    QVERIFY(pages.Choose(5000));
    // The answer may come after the test has ended: it writes into a shared text.
    auto shown = std::make_shared<QString>();
    // toPlainText answers later through its callback. Each retry asks again and tests the text
    // left by the last answer to arrive.
    QTRY_VERIFY_WITH_TIMEOUT(
        (pages.projectPage->browser()->page()->toPlainText([shown](const QString& text) { *shown = text; }),
         shown->contains("Die Informationsseite fehlt")),
        20000);
    // The message names the path under the new appFolder, not the original one.
    QVERIFY(shown->contains("leer/resources/DE/5000.html"));
  }

  void keysMoveTheChoice() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    // The window is shown so the key clicks reach the tree.
    pages.window.show();
    QTreeWidget* tree = pages.projectPage->tree();
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    // From the root, Down moves to the first group and the project type follows the current item.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(fixture.project.projectType, 1000);
    // Right expands group 1000 so that the next Down reaches its first template, 1001, which also
    // sets templateName.
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(fixture.project.projectType, 1001);
    QCOMPARE(fixture.project.templateName, std::string("Klassisch hell"));
  }

  // 1001 holds albums and 4001 cannot, so moving there with one album asks the question. Answers
  // are taken from the queue in order.
  void answeringNoKeepsAlbumsAndTheSelection() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    QVERIFY(pages.Choose(1001));
    fixture.project.AddAlbum("/", "Urlaub");
    QTreeWidgetItem* before = pages.projectPage->tree()->currentItem();

    // The answer is queued before Choose, because the question is asked during the choice.
    fixture.dialogs.answers.push_back(UserDialogs::Answer::No);
    QVERIFY(pages.Choose(4001));
    QCOMPARE(fixture.dialogs.asked.back().kind, AskedDialog::Kind::Question);
    QCOMPARE(fixture.dialogs.asked.back().text,
             QString::fromUtf8("Die gewählte Projektart kann keine Alben enthalten. Alle Alben und Bilder werden "
                               "entfernt. Fortfahren?"));
    // After "No" the album, the type and the current item are all unchanged.
    QCOMPARE(fixture.project.items.size(), std::size_t{1});
    QCOMPARE(fixture.project.projectType, 1001);
    QCOMPARE(pages.projectPage->tree()->currentItem(), before);

    fixture.dialogs.answers.push_back(UserDialogs::Answer::Yes);
    // The same choice answered "Yes" removes every item and applies 4001.
    QVERIFY(pages.Choose(4001));
    QVERIFY(fixture.project.items.empty());
    QCOMPARE(fixture.project.projectType, 4001);
  }

  // A click or an arrow key onto a type that would empty the album tree: after
  // "Nein" the type in force is the one highlighted, after "Ja" the new one.
  void refusedChoiceLeavesTheTypeInForceHighlighted_data() {
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("mouse") << false;
    QTest::newRow("arrow key") << true;
  }
  void refusedChoiceLeavesTheTypeInForceHighlighted() {
    QFETCH(bool, byKeys);
    ui_testing::UiFixture fixture;
    // The window is shown and exposed so that a click at an item's rectangle lands on a visible
    // row.
    TestTemplates templates(fixture);  // 1001 holds albums, the 1002 below it does not
    ui_testing::SettingsPages pages(fixture);
    pages.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
    QTreeWidget* tree = pages.projectPage->tree();
    QVERIFY(pages.Choose(1001));
    QTreeWidgetItem* inForce = tree->currentItem();
    // itemBelow gives the next visible row, and the next line confirms that it is template 1002.
    QTreeWidgetItem* refused = tree->itemBelow(inForce);
    QCOMPARE(refused->data(0, CTabProject::kNumberRole).toInt(), 1002);
    fixture.project.AddAlbum("/", "Urlaub");
    tree->setFocus();

    // Chooses 1002 either with Down from the current item or with a click at the centre of its
    // row. processEvents lets the reactions to the event run before the checks.
    const auto chooseRefused = [&] {
      if (byKeys) {
        QTest::keyClick(tree, Qt::Key_Down);
      } else {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport, not to the
        // tree widget.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(refused).center());
      }
      QCoreApplication::processEvents();
    };
    fixture.dialogs.answers.push_back(UserDialogs::Answer::No);
    chooseRefused();
    // Exactly one question per attempt: the dialog count goes from 1 here to 2 after the second
    // attempt.
    QCOMPARE(fixture.dialogs.asked.size(), std::size_t{1});
    QCOMPARE(fixture.project.projectType, 1001);
    QCOMPARE(fixture.project.items.size(), std::size_t{1});
    QCOMPARE(tree->currentItem(), inForce);
    // Selection and current item are checked separately, since a tree widget can highlight a row
    // that is not its current one.
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{inForce});

    fixture.dialogs.answers.push_back(UserDialogs::Answer::Yes);
    chooseRefused();
    QCOMPARE(fixture.dialogs.asked.size(), std::size_t{2});
    QCOMPARE(fixture.project.projectType, 1002);
    QVERIFY(fixture.project.items.empty());
    QCOMPARE(tree->currentItem(), refused);
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{refused});
  }

  // An opened project: its type is selected and shown, and its values are not
  // replaced by the template's again.
  void showValuesSelectsTheProjectsTypeWithoutApplyingIt() {
    // Choosing 7001 first means the page already has a current node. The type and quality are then
    // set directly, as an opened project would leave them.
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    QTreeWidget* tree = pages.projectPage->tree();
    QVERIFY(pages.Choose(7001));
    fixture.project.projectType = 1001;
    fixture.project.imageSettings.quality = 33;
    pages.projectPage->ShowValues();
    QCOMPARE(tree->currentItem()->data(0, CTabProject::kNumberRole).toInt(), 1001);
    QVERIFY(tree->currentItem()->parent()->isExpanded());
    // Quality stays 33, so ShowValues selected 1001 without applying its template.
    QCOMPARE(fixture.project.imageSettings.quality, 33);
  }

  void newProjectSelectsTheRootAndCollapsesTheGroups() {
    ui_testing::UiFixture fixture;
    ui_testing::SettingsPages pages(fixture);
    QTreeWidget* tree = pages.projectPage->tree();
    QVERIFY(pages.Choose(7001));
    // One group is expanded by hand so the test can see NewProject collapse it again.
    tree->topLevelItem(0)->child(3)->setExpanded(true);
    pages.projectPage->NewProject();
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(fixture.project.projectType, 0);
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    // Only the root stays expanded; each of its groups must be collapsed.
    for (int index = 0; index < tree->topLevelItem(0)->childCount(); ++index) {
      QVERIFY(!tree->topLevelItem(0)->child(index)->isExpanded());
    }
    QTRY_COMPARE_WITH_TIMEOUT(pages.projectPage->browser()->url(),
                              CExplorer1::FileUrl(fixture.project.appFolder + "resources/DE/0.html"), 20000);
  }
};

GALVORA_UI_TEST_MAIN(TabProjectTest)
#include "tab_project_test.moc"

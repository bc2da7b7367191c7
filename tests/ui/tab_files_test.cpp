// The album page: the list's entries, the tree commands and their edge cases,
// the keys, several selected images, the imports by dialog, folder and drop.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "model/project.h"
#include "support/test_support.h"
#include "ui/add_structure_dialog.h"
#include "ui/album_entry_model.h"
#include "ui/busy_animation.h"
#include "ui/entry_pictures.h"
#include "ui/import_file_filter.h"
#include "ui/link_static.h"
#include "ui/tab_ctrl.h"
#include "ui/support/album_page_fixture.h"
#include "ui/tab_files.h"

using ui_testing::WindowFixture;

namespace {

// An image item without a file behind it, for the tree commands.
CProjectItem& AddImageItem(CProject& project, const std::string& album, const std::string& name) {
  // Creates an item with name, album path, format and size but no filePath, and appends it to
  // project.items. Each item lives behind its own unique_ptr, so the returned reference stays
  // valid when later push_backs grow the vector.
  auto item = std::make_unique<CProjectItem>();
  item->name = name;
  item->parentPath = album;
  item->formatName = "JPEG Image Format";
  item->width = 640;
  item->height = 480;
  project.items.push_back(std::move(item));
  return *project.items.back();
}

// Lists the album choice's texts in their shown order, so tests can compare sorting and contents
// in one check.
QStringList ChoiceTexts(const QComboBox* choice) {
  QStringList texts;
  for (int i = 0; i < choice->count(); ++i) texts << choice->itemText(i);
  return texts;
}

// FillAlbumList runs first so the album choice holds every album before ShowAlbum fills the entry
// list.
void ShowAlbum(CTabFiles& page, const std::string& path) {
  page.FillAlbumList();
  page.ShowAlbum(path);
}

// Clears the selection, then adds each row with the Select flag. Earlier rows therefore stay
// selected, and the last row listed becomes the current index.
void Select(CTabFiles& page, std::initializer_list<int> rows) {
  auto* selection = page.list()->selectionModel();
  selection->clear();
  for (int row : rows) {
    const QModelIndex index = page.entries()->index(row);
    selection->setCurrentIndex(index, QItemSelectionModel::Select);
  }
}

// Reads the thumbnail through the model's DecorationRole, the same path the view uses to draw it.
QImage PictureAt(const CTabFiles& page, int row) {
  return page.entries()->data(page.entries()->index(row), Qt::DecorationRole).value<QImage>();
}

// Uses loose thresholds so that scaling and JPEG loss still count as red, while white, black or
// blue pixels do not.
bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

// Counts how often a widget was enabled or disabled.
class EnabledChanges : public QObject {
 public:
  explicit EnabledChanges(QObject* watched) { watched->installEventFilter(this); }
  int count = 0;

 protected:
  // Returns false so the enabled change still reaches the widget; the filter only counts and never
  // blocks.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) ++count;
    return false;
  }
};

}  // namespace

class TabFilesTest : public QObject {
  Q_OBJECT
 private slots:
  // Entries are rendered as "Album: name|Parent: path|Caption: text" or "Image: name|Format:
  // format (w*h)|Caption: text". The root album lists no up entry, while every inner album starts
  // with "|..|", even when it is otherwise empty.
  void rootHasNoUpEntryAndAnAlbumStartsWithIt() {
    WindowFixture f;
    f.project.AddAlbum("/", "Urlaub");
    f.project.AddAlbum("/Urlaub", "Tag 1");
    AddImageItem(f.project, "/", "a.jpg").caption = "Strand";
    ShowAlbum(f.albums(), "/");
    QCOMPARE(f.Entries(), QStringList({"Album: Urlaub|Parent: /|Caption: ", "Image: a.jpg|Format: JPEG Image Format (640*480)|Caption: Strand"}));

    f.albums().ShowAlbum("/Urlaub/Tag 1");
    QCOMPARE(f.Entries(), QStringList({"|..|"}));
    // The visual rect is valid only after the view has laid out its items, so the test waits for
    // it before clicking.
    QTRY_VERIFY(f.albums().list()->visualRect(f.albums().entries()->index(0)).isValid());
    QVERIFY(PictureAt(f.albums(), 0) == UpPicture());
    const QPoint up = f.albums().list()->visualRect(f.albums().entries()->index(0)).center();
    QTest::mouseClick(f.albums().list()->viewport(), Qt::LeftButton, {}, up);
    // A single click only selects the up entry; the double click is what moves to the parent,
    // "/Urlaub". That album then shows its up entry followed by "Tag 1".
    QTest::mouseDClick(f.albums().list()->viewport(), Qt::LeftButton, {}, up);
    QCOMPARE(f.albums().CurrentAlbum(), std::string("/Urlaub"));
    QCOMPARE(f.albums().albumChoice()->currentText(), QString("/Urlaub"));
    QCOMPARE(f.Entries(), QStringList({"|..|", "Album: Tag 1|Parent: /Urlaub|Caption: "}));
  }

  // The choice is sorted without regard to case ("/alt" comes before "/Urlaub", which comes before
  // "/Zoo"). A new album goes into the album being shown, the choice keeps "/Urlaub", and the name
  // field is emptied.
  void newAlbumGoesIntoTheShownAlbumAndTheSortedChoice() {
    WindowFixture f;
    f.project.AddAlbum("/", "Urlaub");
    f.project.AddAlbum("/", "alt");
    f.project.AddAlbum("/", "Zoo");
    ShowAlbum(f.albums(), "/Urlaub");
    f.albums().albumChoice()->setCurrentText("/Urlaub");
    f.albums().albumNameField()->setText("Tag 1");
    f.albums().button("Neues Album anlegen")->click();
    QCOMPARE(ChoiceTexts(f.albums().albumChoice()), QStringList({"/", "/alt", "/Urlaub", "/Urlaub/Tag 1", "/Zoo"}));
    QCOMPARE(f.albums().albumChoice()->currentText(), QString("/Urlaub"));
    QCOMPARE(f.Entries(), QStringList({"|..|", "Album: Tag 1|Parent: /Urlaub|Caption: "}));
    QVERIFY(f.albums().albumNameField()->text().isEmpty());

    // A name that cleans to nothing adds nothing.
    f.albums().albumNameField()->setText("   ");
    f.albums().button("Neues Album anlegen")->click();
    // A name of only spaces adds nothing, so the list keeps its two entries: the up entry and "Tag
    // 1".
    QCOMPARE(f.Entries().size(), 2);
  }

  // "/Foto" is a prefix of "/Fotos". The choice must land on "/Fotos" exactly, and index 1 must
  // open "/Foto", which is empty apart from its up entry.
  void choosingAnAlbumSelectsByExactPath() {
    WindowFixture f;
    f.project.AddAlbum("/", "Foto");
    f.project.AddAlbum("/", "Fotos");
    f.project.AddAlbum("/Fotos", "x");
    ShowAlbum(f.albums(), "/Fotos");
    f.albums().FillAlbumList();
    QCOMPARE(f.albums().albumChoice()->currentText(), QString("/Fotos"));
    f.albums().albumChoice()->setCurrentIndex(1);
    QCOMPARE(f.albums().CurrentAlbum(), std::string("/Foto"));
    QCOMPARE(f.Entries(), QStringList({"|..|"}));
  }

  void selectingEntriesFillsTheFields() {
    WindowFixture f;
    f.project.AddAlbum("/", "A").caption = "Album text";
    f.project.AddAlbum("/A", "B").caption = "inner";
    AddImageItem(f.project, "/A", "b.jpg").caption = "Bild text";
    ShowAlbum(f.albums(), "/A");
    // Row 0 is the up entry, row 1 album B, and row 2 the image. An album fills the name and
    // caption fields; an image clears the name and shows its own caption.
    Select(f.albums(), {1});
    QCOMPARE(f.albums().albumNameField()->text(), QString("B"));
    QCOMPARE(f.albums().captionField()->text(), QString("inner"));
    QVERIFY(f.albums().captionField()->isEnabled());
    Select(f.albums(), {2});
    QVERIFY(f.albums().albumNameField()->text().isEmpty());
    QCOMPARE(f.albums().captionField()->text(), QString("Bild text"));
    Select(f.albums(), {0});
    // Selecting the up entry disables the caption field and empties it, since that entry has no
    // caption.
    QVERIFY(!f.albums().captionField()->isEnabled());
    QVERIFY(f.albums().captionField()->text().isEmpty());
  }

  // Row 0 is album A and row 1 is the image. "Ändern" writes the caption to whichever is selected
  // and keeps that row selected.
  void changeSetsTheCaptionOfAnAlbumOrAnImage() {
    WindowFixture f;
    f.project.AddAlbum("/", "A");
    AddImageItem(f.project, "/", "b.jpg");
    ShowAlbum(f.albums(), "/");
    for (int row : {0, 1}) {
      Select(f.albums(), {row});
      f.albums().captionField()->setText(QString::fromUtf8("Grüße %1").arg(row));
      f.albums().button(QString::fromUtf8("Ändern"))->click();
      QVERIFY(f.Entries()[row].endsWith(QString::fromUtf8("|Caption: Grüße %1").arg(row)));
      QVERIFY(f.albums().list()->selectionModel()->isSelected(f.albums().entries()->index(row)));
    }
    // Albums are project items too, so items[0] is album A, the first item added.
    QCOMPARE(f.project.items[0]->caption, std::string("Grüße 0"));
  }

  void movingSwapsWithTheNeighbourButNeverWithTheUpEntry() {
    WindowFixture f;
    f.project.AddAlbum("/", "A");
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) AddImageItem(f.project, "/A", name);
    ShowAlbum(f.albums(), "/A");
    const auto names = [&f] {
      QStringList shown;
      // Skips the up entry, then drops the 7-character "Image: " prefix from each first section,
      // leaving the bare file names.
      for (const QString& entry : f.Entries().mid(1)) shown << entry.section(u'|', 0, 0).mid(7);
      return shown;
    };
    // Row 2 is 2.jpg, because row 0 is the up entry. Moving it up swaps it with 1.jpg, and the
    // selection follows it to row 1.
    Select(f.albums(), {2});
    f.albums().button("Nach oben schieben")->click();
    QCOMPARE(names(), QStringList({"2.jpg", "1.jpg", "3.jpg"}));
    QVERIFY(f.albums().list()->selectionModel()->isSelected(f.albums().entries()->index(1)));
    // At row 1 the image is already first, so moving it up must not swap it with the up entry.
    f.albums().button("Nach oben schieben")->click();
    QCOMPARE(names(), QStringList({"2.jpg", "1.jpg", "3.jpg"}));
    // Row 3 is the last entry, so moving it down changes nothing.
    Select(f.albums(), {3});
    f.albums().button("Nach unten schieben")->click();
    QCOMPARE(names(), QStringList({"2.jpg", "1.jpg", "3.jpg"}));
  }

  void deletingAndRenamingAlbums() {
    WindowFixture f;
    f.project.AddAlbum("/", "A");
    f.project.AddAlbum("/A", "Inner");
    AddImageItem(f.project, "/A/Inner", "x.jpg");
    ShowAlbum(f.albums(), "/");
    Select(f.albums(), {0});
    f.albums().albumNameField()->setText("Neu");
    // Renaming A to "Neu" also rewrites the paths of the nested album and of x.jpg. items[2] is
    // x.jpg, after the albums A and Inner.
    f.albums().button("Album umbenennen")->click();
    QCOMPARE(ChoiceTexts(f.albums().albumChoice()), QStringList({"/", "/Neu", "/Neu/Inner"}));
    QCOMPARE(f.project.items[2]->parentPath, std::string("/Neu/Inner"));
    Select(f.albums(), {0});
    // Deleting the album removes everything inside it, so the project has no items left and the
    // root shows nothing.
    f.albums().button(QString::fromUtf8("Album löschen"))->click();
    QCOMPARE(ChoiceTexts(f.albums().albumChoice()), QStringList({"/"}));
    QVERIFY(f.project.items.empty());
    QVERIFY(f.Entries().isEmpty());
  }

  void withoutAlbumsTheAlbumControlsAreLocked() {
    WindowFixture f;
    // ShowValues reads albumsAllowed again each time, so switching it back on must unlock the name
    // field and remove the notice text.
    f.project.albumsAllowed = false;
    f.albums().ShowValues();
    QVERIFY(!f.albums().albumChoice()->isEnabled());
    QVERIFY(!f.albums().albumNameField()->isEnabled());
    QCOMPARE(f.albums().albumNameField()->text(), QString::fromUtf8("Dieses Projekt enthält keine Alben"));
    for (const char* text : {"Neues Album anlegen", "Album umbenennen", "Album löschen"}) {
      QVERIFY(!f.albums().button(QString::fromUtf8(text))->isEnabled());
    }
    f.project.albumsAllowed = true;
    f.albums().ShowValues();
    QVERIFY(f.albums().albumNameField()->isEnabled());
    QVERIFY(f.albums().albumNameField()->text().isEmpty());
  }

  // Each row starts in "/A" with b.jpg selected in row 3. Delete removes it, Ctrl+Up swaps it
  // above a.jpg, and Ctrl+Down at the end changes nothing. Ctrl+Right sets rotation 270 and
  // Ctrl+Left sets 90. Backspace moves up to "/", where only "Album: A" shows, and Enter on an
  // image does nothing. A tip names the matching button's text followed by the key in parentheses.
  void keysActOnTheList_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("album");
    QTest::addColumn<QStringList>("names");  // first lines after the key
    QTest::addColumn<int>("rotation");       // of b.jpg
    QTest::addColumn<QString>("tip");         // the button's tool tip names the key
    const QStringList start{"|..|", "Album: Sub", "Image: a.jpg", "Image: b.jpg"};
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "/A" << QStringList{"|..|", "Album: Sub", "Image: a.jpg"} << 0 << "Bild entfernen (Entf)";
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << "/A" << QStringList{"|..|", "Album: Sub", "Image: b.jpg", "Image: a.jpg"} << 0 << "Nach oben schieben (Strg+Hoch)";
    QTest::newRow("Ctrl+Down at the end") << int(Qt::Key_Down) << int(Qt::ControlModifier) << "/A" << start << 0 << "Nach unten schieben (Strg+Runter)";
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << "/A" << start << 270 << "Nach rechts drehen (Strg+Rechts)";
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << "/A" << start << 90 << "Nach links drehen (Strg+Links)";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "/" << QStringList{"Album: A"} << 0 << "";
    QTest::newRow("Enter on an image") << int(Qt::Key_Return) << 0 << "/A" << start << 0 << "";
  }
  void keysActOnTheList() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, album);
    QFETCH(QStringList, names);
    QFETCH(int, rotation);
    QFETCH(QString, tip);
    WindowFixture f;
    f.project.AddAlbum("/", "A");
    f.project.AddAlbum("/A", "Sub");
    AddImageItem(f.project, "/A", "a.jpg");
    CProjectItem& b = AddImageItem(f.project, "/A", "b.jpg");
    ShowAlbum(f.albums(), "/A");
    Select(f.albums(), {3});
    QTest::keyClick(f.albums().list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QString::fromStdString(f.albums().CurrentAlbum()), album);
    QStringList firstLines;
    for (const QString& entry : f.Entries()) firstLines << (entry == "|..|" ? entry : entry.section(u'|', 0, 0));
    QCOMPARE(firstLines, names);
    // After Delete, b's item may no longer exist, so its rotation is read only for the other keys.
    if (key != Qt::Key_Delete) QCOMPARE(b.rotation, rotation);
    if (tip.isEmpty()) return;
    // The button's text is the part of the tip before " (", for example "Bild entfernen".
    const QString text = tip.section(" (", 0, 0);
    QCOMPARE(f.albums().button(text)->toolTip(), tip);
  }

  void enterOpensTheAlbumAndBackspaceComesBackToIt() {
    WindowFixture f;
    f.project.AddAlbum("/", "A");
    f.project.AddAlbum("/", "B");
    AddImageItem(f.project, "/B", "x.jpg");
    ShowAlbum(f.albums(), "/");
    f.albums().list()->setCurrentIndex(f.albums().entries()->index(1));
    QTest::keyClick(f.albums().list(), Qt::Key_Return);
    QCOMPARE(f.albums().CurrentAlbum(), std::string("/B"));
    QTest::keyClick(f.albums().list(), Qt::Key_Backspace);
    QCOMPARE(f.albums().CurrentAlbum(), std::string("/"));
    // Backspace returns to the parent, and the album just left, B in row 1, becomes the current
    // entry again.
    QCOMPARE(f.albums().list()->currentIndex().row(), 1);
  }

  void severalSelectedImagesAreRemovedMarkedAndMovedAsABlock() {
    WindowFixture f;
    for (const char* name : {"1", "2", "3", "4", "5"}) AddImageItem(f.project, "/", name);
    ShowAlbum(f.albums(), "/");
    // The root has no up entry, so the names concatenate directly, starting as "12345".
    const auto names = [&f] {
      QString shown;
      for (const QString& entry : f.Entries()) shown += entry.section(u'|', 0, 0).mid(7);
      return shown;
    };
    // Rows 2 and 3 hold "3" and "4". They move as one block: "13425", then "34125". At the top a
    // further move changes nothing, and moving down restores "13425".
    Select(f.albums(), {2, 3});
    f.albums().button("Nach oben schieben")->click();
    QCOMPARE(names(), QString("13425"));
    f.albums().button("Nach oben schieben")->click();
    QCOMPARE(names(), QString("34125"));
    f.albums().button("Nach oben schieben")->click();
    QCOMPARE(names(), QString("34125"));
    f.albums().button("Nach unten schieben")->click();
    QCOMPARE(names(), QString("13425"));
    f.albums().button("Nach rechts drehen")->click();
    f.albums().button("Horizontal spiegel")->click();
    // Rotation and flipping apply only to the two selected images; every other item keeps rotation
    // 0 and no flip.
    for (const auto& item : f.project.items) {
      const bool marked = item->name == "3" || item->name == "4";
      QCOMPARE(item->rotation, marked ? 270 : 0);
      QCOMPARE(item->flipHorizontal, marked);
    }
    f.albums().button("Bild entfernen")->click();
    QCOMPARE(names(), QString("125"));
  }

  void addFilesTakesTheChosenFilesInTheirOrder() {
    WindowFixture f;
    const std::string b = f.Picture("in/b.jpg");
    const std::string a = f.Picture("in/IMG_1.JPG");
    // The queued file dialog answers with b.jpg first, so the entries must follow the chosen
    // order, not alphabetical order.
    f.dialogs.files.push_back({QString::fromStdString(b), QString::fromStdString(a)});
    f.albums().button(QString::fromUtf8("Bilder hinzufügen"))->click();
    // The animation runs as soon as the click returns, because the import runs on the worker; it
    // stops once WaitForWorker is done.
    QVERIFY(f.albums().animation()->running());
    QVERIFY(f.WaitForWorker());
    QVERIFY(!f.albums().animation()->running());
    QCOMPARE(f.dialogs.asked.back().caption, QString::fromUtf8("Bilder hinzufügen"));
    QCOMPARE(f.Entries(), QStringList({"Image: b.jpg|Format: JPEG Image Format (160*96)|Caption: ",
                                       "Image: IMG_1.JPG|Format: JPEG Image Format (160*96)|Caption: "}));
    QVERIFY(!f.window().busy());
  }

  // Entry indexes: 0 is all formats, 1 JPEG, 2 GIF, 3 BMP, 4 PNG, 5 TIFF, 6 PSD, 7 HEIF, 8 AVIF, 9
  // WebP, 10 RAW. Each row states whether a file name must match that entry.
  void theFileFilterHasItsElevenEntriesInAnyCase_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("all, upper case") << 0 << "IMG_1.JPG" << true;
    QTest::newRow("all, mixed") << 0 << "scan.TiFf" << true;
    QTest::newRow("all, text") << 0 << "notes.txt" << false;
    QTest::newRow("jpeg, jpe") << 1 << "x.JPE" << true;
    QTest::newRow("jpeg, png") << 1 << "x.png" << false;
    QTest::newRow("gif") << 2 << "Bild.GIF" << true;
    QTest::newRow("gif, jpg") << 2 << "Bild.jpg" << false;
    QTest::newRow("bmp") << 3 << "a.Bmp" << true;
    QTest::newRow("png") << 4 << "a.PNG" << true;
    QTest::newRow("tiff") << 5 << "a.TIF" << true;
    QTest::newRow("psd") << 6 << "a.PSD" << true;
    QTest::newRow("all, heic") << 0 << "IMG_0001.HEIC" << true;
    QTest::newRow("all, raw") << 0 << "DSC_0001.NEF" << true;
    QTest::newRow("heif") << 7 << "IMG_0001.HEIC" << true;
    QTest::newRow("heif, jpg") << 7 << "IMG_0001.jpg" << false;
    QTest::newRow("avif") << 8 << "a.AVIF" << true;
    QTest::newRow("webp") << 9 << "a.WebP" << true;
    QTest::newRow("raw") << 10 << "IMG_1.CR2" << true;
    QTest::newRow("raw, dng") << 10 << "x.dng" << true;
  }
  void theFileFilterHasItsElevenEntriesInAnyCase() {
    QFETCH(int, entry);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    const QStringList entries = ImportFileDialogFilter().split(";;");
    QCOMPARE(entries.size(), 11);
    QVERIFY(entries[1].startsWith("JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe) ("));
    // Takes the patterns from the entry's last parenthesised group; chopped(1) drops the closing
    // ")".
    const QString patterns = entries[entry].section(u'(', -1).chopped(1);
    bool matched = false;
    for (const QString& pattern : patterns.split(u' ')) {
      // Matching is case-sensitive, so names such as "scan.TiFf" can match only if the filter's
      // own patterns cover every case.
      matched |= QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
    }
    QCOMPARE(matched, matches);
  }

  void addFolderThroughTheDialogMakesAlbumsFromSubfolders_data() {
    QTest::addColumn<bool>("albums");
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<std::string>("parent");
    QTest::newRow("albums") << true << QStringList{"/", "/Urlaub", "/Urlaub/Strand"} << std::string("/Urlaub/Strand");
    QTest::newRow("no albums") << false << QStringList{"/"} << std::string("/");
  }
  void addFolderThroughTheDialogMakesAlbumsFromSubfolders() {
    QFETCH(bool, albums);
    QFETCH(QStringList, choice);
    QFETCH(std::string, parent);
    WindowFixture f;
    f.Picture("Bilder/Urlaub/Strand/a.jpg");
    std::filesystem::create_directories(f.home / "Bilder/Leer/Tief");
    QStringList seen;  // what the dialog showed, checked after it closed
    // Stands in for running the dialog. It records the dialog's first state: confirm and albums
    // options off, 11 filter entries. It then picks "Bilder" in the tree, which turns confirm on,
    // and ticks include subfolders, which checks the albums option. For the "no albums" row it
    // unticks that option before confirming.
    f.dialogs.runDialog = [&](QDialog& dialog) -> int {
      auto& folder = dynamic_cast<CAddStructureDlg&>(dialog);
      seen << folder.windowTitle() << folder.typeFilter()->currentText()
           << QString::number(folder.typeFilter()->count())
           << QString("confirm %1").arg(folder.confirmButton()->isEnabled())
           << QString("albums %1").arg(folder.albumsFromSubfolders()->isEnabled());
      folder.folderTree()->setCurrentIndex(
          static_cast<QFileSystemModel*>(folder.folderTree()->model())->index(QString::fromStdString(f.home / "Bilder")));
      seen << folder.folderField()->text() << QString("confirm %1").arg(folder.confirmButton()->isEnabled());
      folder.includeSubfolders()->click();
      seen << QString("albums %1").arg(folder.albumsFromSubfolders()->isChecked());
      if (!albums) folder.albumsFromSubfolders()->click();
      folder.confirmButton()->click();
      return dialog.result();
    };
    f.albums().button(QString::fromUtf8("Ordner hinzufügen"))->click();
    QVERIFY(f.WaitForWorker());
    QCOMPARE(seen, QStringList({QString::fromUtf8("Ordner wählen"), "All Image Formats", "11", "confirm 0", "albums 0",
                                QString::fromStdString(f.home / "Bilder"), "confirm 1", "albums 1"}));
    // With albums, Urlaub and Strand become albums and a.jpg lands in "/Urlaub/Strand". The empty
    // "Leer/Tief" branch adds no album. Without albums, the only choice is "/" and a.jpg goes
    // there.
    QCOMPARE(ChoiceTexts(f.albums().albumChoice()), choice);
    QCOMPARE(f.project.items.back()->name, std::string("a.jpg"));
    QCOMPARE(f.project.items.back()->parentPath, parent);
  }

  void theFolderFieldEnablesConfirmOnlyForAFolder() {
    // Only the environment fixture is used here, and the dialog is built directly without a
    // window.
    ui_testing::UiFixture fixture;
    testing_support::TempDir folder;
    testing_support::WriteBytes(folder / "file.txt", "x");
    CAddStructureDlg dialog(false);
    // Confirm is enabled only when the text names an existing folder. An empty text, a file or a
    // missing path leave it disabled.
    for (const auto& [text, enabled] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {folder.path(), true}, {folder / "file.txt", false}, {folder / "gone", false}}) {
      dialog.folderField()->setText(QString::fromStdString(text));
      QCOMPARE(dialog.confirmButton()->isEnabled(), enabled);
    }
    // With the constructor argument false, ticking include subfolders leaves the albums option
    // disabled and unchecked.
    dialog.includeSubfolders()->click();
    QVERIFY(!dialog.albumsFromSubfolders()->isEnabled());
    QVERIFY(!dialog.albumsFromSubfolders()->isChecked());
  }

  void aDropAddsThePicturesAndListsTheRestAsSkipped() {
    WindowFixture f;
    const std::string a = f.Picture("drop/a.jpg");
    const std::string b = f.Picture("drop/b.jpg");
    std::filesystem::create_directories(f.home / "drop/folder.jpg");
    testing_support::WriteBytes(f.home / "drop/notes.txt", "text");
    // The drop mixes two pictures with a folder named like a JPEG, a text file and an http URL.
    // Only b and a may be imported, in drop order. The other three are reported as skipped, in
    // their drop order, and counted in the note with a visible Details button.
    const QList<QUrl> urls{QUrl::fromLocalFile(QString::fromStdString(b)),
                           QUrl::fromLocalFile(QString::fromStdString(f.home / "drop/folder.jpg")),
                           QUrl::fromLocalFile(QString::fromStdString(f.home / "drop/notes.txt")),
                           QUrl("http://example.org/c.jpg"), QUrl::fromLocalFile(QString::fromStdString(a))};
    QMimeData data;
    data.setUrls(urls);
    // A drop reaches only the widget that took the drag when it entered.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.albums().list()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.albums().list()->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(f.WaitForWorker());
    QStringList firstLines;
    for (const QString& entry : f.Entries()) firstLines << entry.section(u'|', 0, 0);
    QCOMPARE(firstLines, QStringList({"Image: b.jpg", "Image: a.jpg"}));
    QStringList skipped;
    for (const auto& entry : f.project.importReport.Entries()) skipped << QString::fromStdString(entry.source);
    QCOMPARE(skipped, QStringList({QString::fromStdString(f.home / "drop/folder.jpg"),
                                   QString::fromStdString(f.home / "drop/notes.txt"), "http://example.org/c.jpg"}));
    QCOMPARE(f.window().noteText(), QString("3 Dateien mit Fehlern"));
    bool details = false;
    for (QPushButton* button : f.window().findChildren<QPushButton*>()) {
      details |= button->text() == "Details" && button->isVisibleTo(&f.window());
    }
    QVERIFY(details);
  }

  void droppedNamesKeepLongPathsAndBytesThatAreNotUtf8() {
    const std::string longName = "/tmp/" + std::string(300, 'x') + ".jpg";
    const std::string latin1 = "/tmp/\xFC" "ber Stra\xDF" "e.jpg";
    QUrl encoded;
    encoded.setScheme("file");
    // toPercentEncoding("/") leaves the slashes as they are and encodes the other bytes, so the
    // URL path carries the raw bytes unchanged.
    encoded.setPath(QString::fromLatin1(QByteArray::fromStdString(latin1).toPercentEncoding("/")), QUrl::TolerantMode);
    // The three URLs are a path of more than 300 characters, a percent-encoded path whose bytes
    // are not UTF-8, and a UTF-8 name containing "#". All must come back byte for byte; the "#"
    // must not be cut off as a fragment.
    const std::vector<std::string> names = CTabFilesListBox::DroppedNames(
        {QUrl::fromLocalFile(QString::fromStdString(longName)), encoded,
         QUrl::fromLocalFile(QString::fromUtf8("/tmp/Grüße #1.jpg"))});
    QCOMPARE(names.size(), std::size_t(3));
    QCOMPARE(names[0], longName);
    QCOMPARE(names[1], latin1);
    QCOMPARE(names[2], std::string("/tmp/Grüße #1.jpg"));
  }

  void aNameThatIsNotUtf8ShowsReadablyAndImportsUnchanged() {
    WindowFixture f;
    // The file name's bytes are not UTF-8. filePath must keep those exact bytes, while the list
    // shows the name as the readable text expected below.
    const std::string path = f.home / "\xDC" "bersicht.jpg";
    testing_support::WritePicture(path, 64, 48);
    QVERIFY(f.project.StartImportDroppedFiles({path}, "/"));
    QVERIFY(f.WaitForWorker());
    QCOMPARE(f.project.items.size(), std::size_t(1));
    QCOMPARE(f.project.items[0]->filePath, path);
    QVERIFY(f.Entries()[0].startsWith(QString::fromUtf8("Image: Übersicht.jpg|")));
  }

  void theThumbnailIsUprightInItsColoursAndFollowsTheMarks() {
    WindowFixture f;
    const std::string path = f.Picture("red.png", 160, 96);  // red in the top-left quarter
    QVERIFY(f.project.StartImportDroppedFiles({path}, "/"));
    QVERIFY(f.WaitForWorker());
    QImage picture = PictureAt(f.albums(), 0);
    // A 160×96 picture becomes an 80×48 thumbnail. Red stays only in the top-left corner, which
    // shows the picture is neither flipped nor rotated. An exact blue value of 128 guards against
    // swapped colour channels.
    QCOMPARE(picture.size(), QSize(80, 48));
    QVERIFY(IsRed(picture.pixel(3, 3)));
    QVERIFY(!IsRed(picture.pixel(76, 3)));
    QVERIFY(!IsRed(picture.pixel(3, 44)));
    QCOMPARE(qBlue(picture.pixel(60, 40)), 128);
    const int converted = f.albums().entries()->convertedPictures();
    // Reading the picture a second time must not convert it again; the count stays the same.
    PictureAt(f.albums(), 0);
    QCOMPARE(f.albums().entries()->convertedPictures(), converted);

    Select(f.albums(), {0});
    // A vertical flip moves the red area to the bottom left and costs exactly one new conversion.
    f.albums().button("Vertikal spiegeln")->click();
    QVERIFY(f.WaitForWorker());
    picture = PictureAt(f.albums(), 0);
    QCOMPARE(f.albums().entries()->convertedPictures(), converted + 1);
    QVERIFY(IsRed(picture.pixel(3, 44)));
    QVERIFY(!IsRed(picture.pixel(3, 3)));
  }

  void aVanishedFileShowsAStandInAndSurvivesRotation() {
    WindowFixture f;
    const std::string path = f.Picture("gone.jpg");
    QVERIFY(f.project.StartImportDroppedFiles({path}, "/"));
    QVERIFY(f.WaitForWorker());
    // The file disappears after import. Rotation is still recorded at once, and the thumbnail
    // becomes MissingPicture.
    std::filesystem::remove(path);
    Select(f.albums(), {0});
    f.albums().button("Nach links drehen")->click();
    QCOMPARE(f.project.items[0]->rotation, 90);
    QVERIFY(f.WaitForWorker());
    QVERIFY(PictureAt(f.albums(), 0) == MissingPicture());
    // grab paints the list, so drawing the missing picture also runs without failing.
    f.albums().list()->grab();
  }

  void aQuickThumbnailLeavesTheWindowAsItWas() {
    WindowFixture f;
    // An empty program runs the jobs in this process. The broken file gives one error, and its
    // note must survive the later flip.
    f.project.pool.program.clear();  // made in this process: quick
    const std::string path = f.Picture("red.png", 160, 96);
    testing_support::WriteBytes(f.home / "broken.jpg", "not a picture");
    QVERIFY(f.project.StartImportDroppedFiles({path, f.home / "broken.jpg"}, "/"));
    QVERIFY(f.WaitForWorker());
    QCOMPARE(f.window().noteText(), QString("1 Dateien mit Fehlern"));
    EnabledChanges changes(f.window().tabControl());
    Select(f.albums(), {0});
    f.albums().button("Vertikal spiegeln")->click();
    QVERIFY(f.WaitForWorker());
    // The filter must see no enabled change at all, so a quick job never flashes the lock on the
    // tab control. The selection must also stay on its single row.
    QTest::qWait(500);  // longer than a job may take without showing the lock
    QCOMPARE(changes.count, 0);
    QVERIFY(IsRed(PictureAt(f.albums(), 0).pixel(3, 44)));
    QCOMPARE(f.window().noteText(), QString("1 Dateien mit Fehlern"));
    QCOMPARE(f.albums().list()->selectionModel()->selectedRows().size(), 1);
  }

  void aHangingThumbnailLeavesTheWindowResponsiveAndStopEndsIt() {
    WindowFixture f;
    // Uses the test worker program with one worker and a 30-second limit per picture, on an item
    // whose file name is "hang-trigger.jpg".
    f.project.pool.program = ui_testing::BuildFolder() + "galvora-worker-test";
    f.project.pool.workers = 1;
    f.project.pool.secondsPerPicture = 30;  // given up only after two minutes
    CProjectItem& hanging = AddImageItem(f.project, "/", "hang-trigger.jpg");
    hanging.filePath = f.home / "hang-trigger.jpg";
    ShowAlbum(f.albums(), "/");
    Select(f.albums(), {0});
    QElapsedTimer clock;
    clock.start();
    f.albums().button("Nach rechts drehen")->click();
    // The click must return within a second, and the rotation is stored before the job ends.
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(hanging.rotation, 270);

    int ticks = 0;
    QTimer timer;
    // Ticks every 10 ms. Reaching 20 ticks shows the event loop keeps running while the job hangs.
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    QTRY_VERIFY(f.window().busy());  // the lock shows once the job lasts
    QTRY_VERIFY(ticks >= 20);
    QVERIFY(f.project.IsRunActive());
    QVERIFY(!f.window().tabControl()->isEnabled());
    CLinkStatic2* stop = f.window().button("Stop");
    QVERIFY(stop->isVisibleTo(&f.window()) && stop->isEnabled());
    QTRY_COMPARE(f.window().noteText(), QString("Vorschaubilder: Bild 1 von 1"));

    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(f.WaitForWorker());
    // Stop must end the run within 20 seconds of the click, well before the per-picture limit. It
    // unlocks the window, reports "Abgebrochen.", keeps the rotation, and leaves the missing
    // picture.
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(!f.window().busy());
    QVERIFY(f.window().tabControl()->isEnabled());
    QCOMPARE(f.window().noteText(), QString("Abgebrochen."));
    QCOMPARE(hanging.rotation, 270);
    QVERIFY(PictureAt(f.albums(), 0) == MissingPicture());
  }

  void refreshingTheViewsLeavesTheBusyStateToTheWorker() {
    WindowFixture f;
    // Refreshing the views and starting a new project must not clear a busy state that was set
    // elsewhere. The test clears that state itself at the end.
    f.window().SetBusy(true);
    f.albums().RefreshAlbumViews();
    f.albums().NewProject();
    QVERIFY(f.window().busy());
    QVERIFY(!f.window().tabControl()->isEnabled());
    f.window().SetBusy(false);
  }
};

// One QApplication runs every slot of TabFilesTest, after the headless environment has been
// prepared.
GALVORA_UI_TEST_MAIN(TabFilesTest)
#include "tab_files_test.moc"

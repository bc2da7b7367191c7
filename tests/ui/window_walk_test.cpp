// One walk through the whole window as a user takes it: a web album template,
// a folder with subfolders added through the real dialog, a name and a folder
// on the create page, "Erstellen", and the result on "Ausgabe".
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "model/output_marker.h"
#include "model/project.h"
#include "ui/add_structure_dialog.h"
#include "ui/explorer_view.h"
#include "ui/link_static.h"
#include "ui/output_list_model.h"
#include "ui/support/album_page_fixture.h"
#include "ui/tab_create.h"
#include "ui/tab_project.h"
#include "ui/tab_files.h"
#include "ui/tab_output.h"

using ui_testing::WindowFixture;

namespace {

struct Folder {
  std::int64_t files = 0;
  std::int64_t bytes = 0;
};

// Counts the regular files under the path and adds up their sizes; the output page must report the
// same totals.
Folder Measure(const std::string& path) {
  Folder folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    // The run's marker of its own folder is not part of what it published.
    if (!entry.is_regular_file() || IsOutputBookkeeping(entry.path().filename().string())) continue;
    ++folder.files;
    folder.bytes += static_cast<std::int64_t>(entry.file_size());
  }
  return folder;
}

// More than a handful of colours: the page has been painted, not just its background.
bool Painted(const QImage& image) {
  std::set<QRgb> colours;
  // Sampling every seventh pixel in each direction keeps the check quick and still catches a
  // painted page.
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
  }
  // More than eight distinct sampled colours counts as painted.
  return colours.size() > 8;
}

}  // namespace

class WindowWalkTest : public QObject {
  Q_OBJECT
 private slots:
  void fromATemplateToThePublishedAlbum() {
    WindowFixture f;
    CGalvoraDlg& window = f.window();
    // A picture two folders deep, so that adding Bilder with its subfolders creates nested albums.
    f.Picture("Bilder/Urlaub/Strand/a.jpg", 640, 480);

    window.GoToPage(0);
    f.project.albumsAllowed = false;  // as a fresh start leaves it, before any template
    QTreeWidget* catalogue = f.page<CTabProject>(0).tree();
    // The wildcard with MatchRecursive lists every node in the tree, and the loop keeps the one
    // numbered 1001.
    const QList<QTreeWidgetItem*> webAlbums =
        catalogue->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
    QTreeWidgetItem* webAlbum = nullptr;
    for (QTreeWidgetItem* item : webAlbums) {
      if (item->data(0, CTabProject::kNumberRole).toInt() == 1001) webAlbum = item;
    }
    QVERIFY(webAlbum);
    // Setting the current item applies the template, which turns albumsAllowed on.
    catalogue->setCurrentItem(webAlbum);
    QCOMPARE(f.project.projectType, 1001);
    QVERIFY(f.project.albumsAllowed);

    QTest::mouseClick(window.button("Weiter"), Qt::LeftButton);
    QTest::mouseClick(window.button("Weiter"), Qt::LeftButton);
    QTest::mouseClick(window.button("Weiter"), Qt::LeftButton);
    // Three "Weiter" clicks lead from page 0 to page 3.
    QCOMPARE(window.currentPage(), 3);
    // Takes the place of the modal run of the add-folder dialog: it selects Bilder, turns on
    // subfolders, and gives up unless albums from subfolders ended up ticked.
    f.dialogs.runDialog = [&f](QDialog& dialog) -> int {
      auto& folder = dynamic_cast<CAddStructureDlg&>(dialog);
      auto* model = static_cast<QFileSystemModel*>(folder.folderTree()->model());
      folder.folderTree()->setCurrentIndex(model->index(QString::fromStdString(f.home / "Bilder")));
      folder.includeSubfolders()->click();
      if (!folder.albumsFromSubfolders()->isChecked()) return QDialog::Rejected;
      folder.confirmButton()->click();
      return dialog.result();
    };
    f.albums().button(QString::fromUtf8("Ordner hinzufügen"))->click();
    QVERIFY(f.WaitForWorker());
    QCOMPARE(f.albums().albumChoice()->count(), 3);
    QVERIFY(f.albums().albumChoice()->isEnabled());
    // The last album sits under /Urlaub/Strand, mirroring the folders below Bilder.
    QCOMPARE(f.project.items.back()->parentPath, std::string("/Urlaub/Strand"));

    QTest::mouseClick(window.button("Weiter"), Qt::LeftButton);
    QCOMPARE(window.currentPage(), kCreatePageIndex);
    auto& create = f.page<CTabOutput>(kCreatePageIndex);
    QVERIFY(create.outputRows()->rowCount() > 0);
    const std::string web = f.home / "Web";
    std::filesystem::create_directories(web);
    // The queued path answers the folder chooser opened by the next click.
    f.dialogs.paths.push_back(QString::fromStdString(web));
    create.button(QString::fromUtf8("Projektordner auswählen"))->click();
    create.nameField()->setFocus();
    // Selecting all first lets the typed name replace any name already in the field.
    create.nameField()->selectAll();
    QTest::keyClicks(create.nameField(), "Urlaub");
    QTest::mouseClick(window.button("Erstellen"), Qt::LeftButton);
    QVERIFY(f.WaitForWorker());

    QCOMPARE(window.currentPage(), kOutputPageIndex);
    // The files are measured on disk, without the bookkeeping marker, and compared with what the
    // output page reports.
    const Folder written = Measure(web + "/Urlaub");
    QVERIFY(written.files > 3);
    auto& output = f.page<CTabOutput2>(kOutputPageIndex);
    QCOMPARE(output.countLine()->text(), QString("Anzahl der Dateien: %1").arg(written.files));
    // The size is shown in whole KB: for example, 5000 bytes divided by 1024 shows as 4.
    QCOMPARE(output.sizeLine()->text(), QString::fromUtf8("Gesamtgröße der Daten: %1 KB").arg(written.bytes / 1024));
    QCOMPARE(output.folderLine()->text(), QString("Ausgabeordner: ./Urlaub"));
    // The preview opens the album's first page from the output folder.
    QTRY_COMPARE_WITH_TIMEOUT(output.browser()->url(), CExplorer1::FileUrl(web + "/Urlaub/gvr00000.htm"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Painted(output.browser()->grab().toImage()), 20000);
    QVERIFY(!window.busy());
  }
};

GALVORA_UI_TEST_MAIN(WindowWalkTest)
#include "window_walk_test.moc"

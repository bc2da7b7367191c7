// The album page's handlers: the album choice, the entries, the tree commands,
// the marks, the keys and the three imports.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

#include "model/project.h"
#include "ui/add_structure_dialog.h"
#include "ui/album_entry_model.h"
#include "ui/busy_animation.h"
#include "ui/display_text.h"
#include "ui/import_file_filter.h"
#include "ui/settings_takeover.h"
#include "ui/tab_files.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

// The field's text converted with QString::toStdString, which gives UTF-8.
std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

int CTabFiles::SelectedRow() const {
  const QModelIndex current = list_->currentIndex();
  // If the current index is selected, it counts even when other rows are selected too. Otherwise
  // exactly one selected row is needed: with two rows selected and the current one unselected, the
  // result is -1.
  if (current.isValid() && list_->selectionModel()->isSelected(current)) return current.row();
  const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  return selected.size() == 1 ? selected.front().row() : -1;
}

// The selected images in list order.
std::vector<CProjectItem*> CTabFiles::SelectedImages() const {
  QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  // selectedIndexes need not come in row order; sorting gives the list order that callers rely on.
  std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<CProjectItem*> images;
  for (const QModelIndex& index : selected) {
    CProjectItem* item = entries_->ItemAt(index.row());
    // Rows without an item and album rows are skipped, so only images are returned.
    if (item && !item->isAlbum) images.push_back(item);
  }
  return images;
}

void CTabFiles::SelectItems(const std::vector<CProjectItem*>& items, CProjectItem* current) {
  QItemSelection selection;
  for (CProjectItem* item : items) {
    const int row = entries_->RowOf(item);
    if (row >= 0) selection.select(entries_->index(row), entries_->index(row));
  }
  QItemSelectionModel* model = list_->selectionModel();
  const int currentRow = entries_->RowOf(current);
  // Setting the current index with NoUpdate leaves the selection alone. ClearAndSelect then
  // replaces the whole selection with the given items.
  if (currentRow >= 0) model->setCurrentIndex(entries_->index(currentRow), QItemSelectionModel::NoUpdate);
  model->select(selection, QItemSelectionModel::ClearAndSelect);
  if (currentRow >= 0) list_->scrollTo(entries_->index(currentRow));
}

void CTabFiles::ClearFields() {
  captionField_->clear();
  if (services_.project.albumsAllowed) albumNameField_->clear();
}

void CTabFiles::OnAlbumChosen() {
  const QByteArray path = albumChoice_->currentData().toByteArray();
  // Without valid data on the current item the array is empty, and nothing changes.
  if (path.isEmpty()) return;
  if (services_.project.albumsAllowed) albumNameField_->clear();
  ShowAlbum(path.toStdString());
}

void CTabFiles::OnEntrySelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  const bool allowed = services_.project.albumsAllowed;
  // The up entry has no caption of its own, so the caption field is emptied and disabled until a
  // real entry is picked.
  if (entries_->IsUpEntry(row)) {
    if (allowed) albumNameField_->clear();
    captionField_->clear();
    captionField_->setEnabled(false);
    return;
  }
  const CProjectItem* item = entries_->ItemAt(row);
  if (!item) return;
  // The name field shows an album's name and is emptied for an image. It is left alone when albums
  // are not allowed, so the notice stays.
  if (allowed) albumNameField_->setText(item->isAlbum ? DisplayText(item->name) : QString());
  captionField_->setEnabled(true);
  captionField_->setText(DisplayText(item->caption));
}

void CTabFiles::OnEntryOpened(int row) {
  std::string path;
  std::string cameFrom;
  // Going up remembers the album left behind, so the focus can land on it in the parent.
  if (entries_->IsUpEntry(row)) {
    cameFrom = currentAlbum_;
    path = CProject::ParentAlbumPath(currentAlbum_);
  } else {
    const CProjectItem* item = entries_->ItemAt(row);
    if (!item || !item->isAlbum) return;
    path = CProject::AlbumPathOf(*item);
  }
  SelectAlbumInChoice(path);
  ClearFields();
  ShowAlbum(path);
  // Keyboard users go on from the album they came from, or from the top.
  int focus = 0;
  // If more albums match, the last one wins. Without cameFrom the loop does not run and the focus
  // goes to row 0.
  for (int i = 0; !cameFrom.empty() && i < entries_->rowCount(); ++i) {
    const CProjectItem* item = entries_->ItemAt(i);
    if (item && item->isAlbum && CProject::AlbumPathOf(*item) == cameFrom) focus = i;
  }
  // Only the current index moves; NoUpdate leaves the selection empty, as ShowAlbum left it.
  if (entries_->rowCount() > 0) list_->selectionModel()->setCurrentIndex(entries_->index(focus), QItemSelectionModel::NoUpdate);
}

void CTabFiles::OnNewAlbum() {
  const std::string name = CProject::CleanAlbumName(Text(albumNameField_));
  // A name that is empty after CleanAlbumName adds nothing.
  if (name.empty()) return;
  services_.project.AddAlbum(currentAlbum_, name);
  FillAlbumList();
  ShowAlbum(currentAlbum_);
  albumNameField_->clear();
}

void CTabFiles::OnRenameAlbum() {
  CProjectItem* item = entries_->ItemAt(SelectedRow());
  if (!item || !item->isAlbum) return;
  const std::string text = Text(albumNameField_);
  // RenameAlbum gets the raw text. The views are refreshed and the field cleared only when the
  // cleaned name is not empty; otherwise the typed text stays.
  services_.project.RenameAlbum(item, text);
  if (CProject::CleanAlbumName(text).empty()) return;
  FillAlbumList();
  ShowAlbum(currentAlbum_);
  albumNameField_->clear();
}

void CTabFiles::OnDeleteAlbum() {
  CProjectItem* item = entries_->ItemAt(SelectedRow());
  if (!item || !item->isAlbum) return;
  services_.project.DeleteAlbum(item);
  ShowAlbum(currentAlbum_);
  FillAlbumList();
  albumNameField_->clear();
}

void CTabFiles::OnRemoveImages() {
  const std::vector<CProjectItem*> images = SelectedImages();
  if (images.empty()) return;
  // The first removed row is taken while the rows still hold the images.
  const int firstRow = entries_->RowOf(images.front());
  list_->selectionModel()->clear();
  for (CProjectItem* image : images) services_.project.RemoveImage(image);
  entries_->Reload();
  ClearFields();
  // The focus stays where the removed block began, for the next Delete.
  const int row = std::min(firstRow, entries_->rowCount() - 1);
  if (row >= 0) list_->selectionModel()->setCurrentIndex(entries_->index(row), QItemSelectionModel::NoUpdate);
}

void CTabFiles::OnChangeCaption() {
  const int row = SelectedRow();
  CProjectItem* item = entries_->ItemAt(row);
  if (!item) return;
  CProject::SetCaption(item, Text(captionField_));
  // Only the changed row is redrawn; rows and selection stay.
  entries_->EntryChanged(row);
}

void CTabFiles::OnMoveUp() { MoveSelection(-1); }

void CTabFiles::OnMoveDown() { MoveSelection(+1); }

// Every selected entry passes the one beside the block; the block keeps its
// selection. Nothing moves past the up entry or the end of the list.
void CTabFiles::MoveSelection(int step) {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes()) {
    if (entries_->ItemAt(index.row())) rows.push_back(index.row());
  }
  if (rows.empty()) return;
  std::sort(rows.begin(), rows.end());
  // When moving down, the bottom row moves first into the space below it. For example, rows 4 and
  // 5 moving down: 5 swaps with 6, then 4 with 5.
  if (step > 0) std::reverse(rows.begin(), rows.end());
  // The first row's neighbour must hold an item. The up entry or the end of the list stops the
  // whole move.
  if (!entries_->ItemAt(rows.front() + step)) return;
  std::vector<CProjectItem*> moved;
  for (int row : rows) moved.push_back(entries_->ItemAt(row));
  // Items are kept as pointers because their rows change with each swap. Reload after each swap
  // makes ItemAt see the new order.
  CProjectItem* current = entries_->ItemAt(list_->currentIndex().row());
  for (int row : rows) {
    CProjectItem* neighbour = entries_->ItemAt(row + step);
    // The first failed swap ends the loop; the entries already moved stay where they are.
    if (!neighbour || !services_.project.SwapItems(entries_->ItemAt(row), neighbour)) break;
    entries_->Reload();
  }
  SelectItems(moved, current ? current : moved.front());
}

void CTabFiles::OnRotateRight() {
  ApplyMark([](CProject& project, CProjectItem* item) { project.RotateRight(item); });
}

void CTabFiles::OnRotateLeft() {
  ApplyMark([](CProject& project, CProjectItem* item) { project.RotateLeft(item); });
}

void CTabFiles::OnFlipHorizontal() {
  ApplyMark([](CProject& project, CProjectItem* item) { project.ToggleFlipHorizontal(item); });
}

void CTabFiles::OnFlipVertical() {
  ApplyMark([](CProject& project, CProjectItem* item) { project.ToggleFlipVertical(item); });
}

// The marks change at once; the entries show them with their new list
// thumbnails, which a background job makes and hands over.
void CTabFiles::ApplyMark(void (*mark)(CProject&, CProjectItem*)) {
  // Albums in the selection get no mark; only the images' thumbnails are remade.
  std::vector<CProjectItem*> images = SelectedImages();
  for (CProjectItem* image : images) mark(services_.project, image);
  services_.project.StartRemakeListThumbnails(std::move(images));
}

void CTabFiles::OnListCommand(CTabFilesListBox::Command command) {
  using Command = CTabFilesListBox::Command;
  switch (command) {
    case Command::Remove: OnRemoveImages(); break;
    case Command::MoveUp: OnMoveUp(); break;
    case Command::MoveDown: OnMoveDown(); break;
    case Command::RotateRight: OnRotateRight(); break;
    case Command::RotateLeft: OnRotateLeft(); break;
    case Command::Open:
      if (list_->currentIndex().isValid()) OnEntryOpened(list_->currentIndex().row());
      break;
    case Command::Up:
      // Row 0 goes to OnEntryOpened, which goes to the parent only if that row is the up entry.
      if (currentAlbum_ != "/") OnEntryOpened(0);
      break;
  }
}

void CTabFiles::TakeOverPageValues() { TakeSettingsPagesValues(this); }

// The animation runs from the start of the worker until the album views are
// refreshed at its end; a worker that could not start leaves it stopped.
bool CTabFiles::StartImport(bool started) {
  if (!started) animation_->Stop();
  return started;
}

void CTabFiles::OnAddFiles() {
  // The page values are taken before the dialog, so the import reads the options as they stand on
  // the pages.
  TakeOverPageValues();
  const QStringList files = services_.dialogs.OpenFiles(this, QString::fromUtf8("Bilder hinzufügen"),
                                                        QString::fromStdString(lastImportFolder_),
                                                        ImportFileDialogFilter(), true);
  if (files.isEmpty()) return;
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(FileSystemPath(file));
  // The next file dialog opens in the folder of the first chosen file.
  lastImportFolder_ = FileSystemPath(QFileInfo(files.front()).absolutePath());
  // The animation starts before the worker. StartImport stops it again if the worker did not
  // start.
  animation_->Start();
  StartImport(services_.project.StartImportFiles(std::move(paths), currentAlbum_));
}

void CTabFiles::OnAddFolder() {
  TakeOverPageValues();
  CAddStructureDlg dialog(services_.project.albumsAllowed, this);
  if (services_.dialogs.Run(dialog) != QDialog::Accepted) return;
  CProject::FolderImportValues values = dialog.Values();
  // An accepted dialog with no folder starts nothing, and the animation is not touched.
  if (values.folderPath.empty()) return;
  animation_->Start();
  StartImport(services_.project.StartImportFolder(std::move(values), currentAlbum_));
}

// Drops read the caption options as they are on the pages now, like the two commands.
void CTabFiles::OnFilesDropped(const std::vector<std::string>& names) {
  // An empty drop returns before any page values are taken.
  if (names.empty()) return;
  TakeOverPageValues();
  animation_->Start();
  StartImport(services_.project.StartImportDroppedFiles(names, currentAlbum_));
}

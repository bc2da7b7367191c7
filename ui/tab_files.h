// `CTabFiles`, "Bild- und Albumauswahl": one album at a time in the entry list,
// the album choice, and the commands that edit the tree and start the imports.
// The page keeps nothing but what it shows; every command works on CProject.
#pragma once

#include <string>
#include <vector>

#include "ui/page_slot.h"
#include "ui/tab_files_list_box.h"
#include "ui/tab_page_base.h"

class AlbumEntryModel;
class BusyAnimation;
class CProjectItem;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct UiServices;

class CTabFiles : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  CTabFiles(UiServices& services, QWidget* parent = nullptr);

  // ---- PageSlot ----
  QWidget* Widget() override { return this; }
  void SetUpPage() override;
  void ShowValues() override;
  bool TakeValues() override { return true; }
  void PageEntered() override;
  void NewProject() override;
  void RefreshAlbumViews() override;
  void RedrawAlbumEntries() override;
  void ShowProgress(const std::string& text) override;

  // ---- Page operations ----
  void ShowAlbum(const std::string& path);
  void FillAlbumList();
  const std::string& CurrentAlbum() const { return currentAlbum_; }

  // ---- Handlers, in the order of the page ----
  void OnAlbumChosen();
  void OnEntrySelected();
  void OnEntryOpened(int row);
  void OnNewAlbum();
  void OnRenameAlbum();
  void OnDeleteAlbum();
  void OnRemoveImages();
  void OnChangeCaption();
  void OnMoveUp();
  void OnMoveDown();
  void OnRotateRight();
  void OnRotateLeft();
  void OnFlipHorizontal();
  void OnFlipVertical();
  void OnAddFolder();
  void OnAddFiles();
  void OnFilesDropped(const std::vector<std::string>& names);

  // ---- For tests and the window ----
  CTabFilesListBox* list() const { return list_; }
  AlbumEntryModel* entries() const { return entries_; }
  QComboBox* albumChoice() const { return albumChoice_; }
  QLineEdit* captionField() const { return captionField_; }
  QLineEdit* albumNameField() const { return albumNameField_; }
  BusyAnimation* animation() const { return animation_; }
  QPushButton* button(const QString& text) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* MakeImageCommands();
  QWidget* MakeAlbumCommands();
  QPushButton* AddButton(const QString& text, const QString& keys, int picture, void (CTabFiles::*handler)(),
                         QWidget* parent);
  void OnListCommand(CTabFilesListBox::Command command);
  void ShowAlbumsAllowed();
  void ClearFields();
  // The one selected entry for commands on a single entry: the current one, if selected.
  int SelectedRow() const;
  std::vector<CProjectItem*> SelectedImages() const;
  void SelectItems(const std::vector<CProjectItem*>& items, CProjectItem* current);
  void MoveSelection(int step);
  void ApplyMark(void (*mark)(CProject&, CProjectItem*));
  void SelectAlbumInChoice(const std::string& path);
  bool StartImport(bool started);
  void TakeOverPageValues();
  void PlaceAnimation();

  UiServices& services_;
  std::string currentAlbum_ = "/";
  std::string lastImportFolder_;
  QComboBox* albumChoice_ = nullptr;
  CTabFilesListBox* list_ = nullptr;
  AlbumEntryModel* entries_ = nullptr;
  QLineEdit* captionField_ = nullptr;
  QLineEdit* albumNameField_ = nullptr;
  QWidget* albumCommands_ = nullptr;
  BusyAnimation* animation_ = nullptr;
  bool fillingChoice_ = false;
};

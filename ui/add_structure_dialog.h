// `CAddStructureDlg`, "Ordner wählen": the folder of an import, its picture
// type, and whether subfolders are walked and become albums.
#pragma once

#include <QDialog>

#include "model/project.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

class CAddStructureDlg : public QDialog {
  Q_OBJECT
 public:
  // `albumsAllowed`: whether the project type lets subfolders become albums.
  explicit CAddStructureDlg(bool albumsAllowed, QWidget* parent = nullptr);

  // The dialog's values, the folder as the bytes of its path.
  CProject::FolderImportValues Values() const;

  QTreeView* folderTree() const { return tree_; }
  QLineEdit* folderField() const { return folderField_; }
  QComboBox* typeFilter() const { return typeFilter_; }
  QCheckBox* includeSubfolders() const { return includeSubfolders_; }
  QCheckBox* albumsFromSubfolders() const { return albumsFromSubfolders_; }
  QPushButton* confirmButton() const { return confirm_; }

 private:
  void FolderClicked();
  void SubfoldersClicked();
  void FolderTextChanged();

  bool albumsAllowed_;
  QFileSystemModel* folders_;
  QTreeView* tree_;
  QComboBox* typeFilter_;
  QLineEdit* folderField_;
  QCheckBox* includeSubfolders_;
  QCheckBox* albumsFromSubfolders_;
  QPushButton* confirm_;
};

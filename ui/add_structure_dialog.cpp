// The add-folder dialog: folder tree, "Bildtyp:", "Ordner:", "Optionen:".
#include "ui/add_structure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include "model/import_filters.h"
#include "ui/display_text.h"

CAddStructureDlg::CAddStructureDlg(bool albumsAllowed, QWidget* parent)
    : QDialog(parent), albumsAllowed_(albumsAllowed) {
  // The dialog's German title is set through fromUtf8 because it holds a non-ASCII character; the
  // confirm button's label is built the same way.
  setWindowTitle(QString::fromUtf8("Ordner wählen"));
  resize(620, 560);

  folders_ = new QFileSystemModel(this);
  // Only folders and drive roots are listed, without "." and "..", so every row the tree shows can
  // be picked as an import folder.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath("/");
  tree_ = new QTreeView(this);
  tree_->setAccessibleName("Ordner");
  tree_->setModel(folders_);
  // Only the name column stays visible; the model's size, type and date columns are hidden.
  for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  const QModelIndex home = folders_->index(QDir::homePath());
  tree_->expand(home);
  tree_->scrollTo(home);

  typeFilter_ = new QComboBox(this);
  // The combo box rows follow the order of kImportTypeFilters, because Values hands back the row
  // index, not the entry text, as the type filter.
  for (const ImportTypeFilter& filter : kImportTypeFilters) {
    typeFilter_->addItem(QString::fromUtf8(filter.entry.data(), static_cast<qsizetype>(filter.entry.size())));
  }
  typeFilter_->setCurrentIndex(0);
  folderField_ = new QLineEdit(this);
  includeSubfolders_ = new QCheckBox("Unterverzeichnisse einbeziehen", this);
  albumsFromSubfolders_ = new QCheckBox("Erzeuge Alben aus Unterverzeichnissen", this);
  // Albums from subfolders stay unchecked and disabled until "Unterverzeichnisse einbeziehen" is
  // clicked, since they only make sense when subfolders are walked.
  albumsFromSubfolders_->setChecked(false);
  albumsFromSubfolders_->setEnabled(false);

  auto* form = new QFormLayout;
  form->addRow("Bildtyp:", typeFilter_);
  form->addRow("Ordner:", folderField_);
  form->addRow("Optionen:", includeSubfolders_);
  form->addRow(QString(), albumsFromSubfolders_);

  confirm_ = new QPushButton(QString::fromUtf8("Ordner hinzufügen"), this);
  confirm_->setDefault(true);
  // Confirming starts disabled and is enabled only by FolderTextChanged, once the field names an
  // existing folder.
  confirm_->setEnabled(false);
  auto* cancel = new QPushButton("Abbrechen", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(confirm_);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_, 1);
  layout->addLayout(form);
  layout->addLayout(buttons);

  // currentChanged also fires when the current folder is moved with the keyboard, not only when it
  // is clicked.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &CAddStructureDlg::FolderClicked);
  // clicked fires only on user action, so a setChecked from code does not carry over to the albums
  // box.
  connect(includeSubfolders_, &QCheckBox::clicked, this, &CAddStructureDlg::SubfoldersClicked);
  // The setText in FolderClicked also emits textChanged, so picking a folder in the tree checks it
  // and enables the button in the same step.
  connect(folderField_, &QLineEdit::textChanged, this, &CAddStructureDlg::FolderTextChanged);
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CAddStructureDlg::FolderClicked() {
  const QModelIndex current = tree_->currentIndex();
  // filePath gives the absolute path of the picked folder, which then replaces whatever was typed
  // in the field.
  if (current.isValid()) folderField_->setText(folders_->filePath(current));
}

// Albums from subfolders follow "Unterverzeichnisse einbeziehen" at each click,
// and only where the project type has albums; the user may uncheck them after.
void CAddStructureDlg::SubfoldersClicked() {
  // With albumsAllowed false the albums box stays disabled and unchecked whatever the subfolder
  // box says; with it true, checking subfolders enables and checks it, and unchecking disables and
  // clears it.
  const bool on = includeSubfolders_->isChecked() && albumsAllowed_;
  albumsFromSubfolders_->setEnabled(on);
  albumsFromSubfolders_->setChecked(on);
}

// Nothing can be imported from a text that names no folder.
void CAddStructureDlg::FolderTextChanged() {
  const QString text = folderField_->text();
  confirm_->setEnabled(!text.isEmpty() && QFileInfo(text).isDir());
}

CProject::FolderImportValues CAddStructureDlg::Values() const {
  CProject::FolderImportValues values;
  // The typed text is converted with Qt's file name encoding, so the path holds the bytes the file
  // system expects.
  values.folderPath = FileSystemPath(folderField_->text());
  values.includeSubfolders = includeSubfolders_->isChecked();
  values.albumsFromSubfolders = albumsFromSubfolders_->isChecked();
  values.typeFilter = typeFilter_->currentIndex();
  return values;
}

// The album page: its controls, the page slot calls, `ShowAlbum` and `FillAlbumList`.
#include "ui/tab_files.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "model/project.h"
#include "ui/album_entry_model.h"
#include "ui/busy_animation.h"
#include "ui/display_text.h"
#include "ui/static_block.h"
#include "ui/ui_services.h"

namespace {

// The busy animation's fixed size; PlaceAnimation narrows it to the page width when the page is
// narrower.
constexpr QSize kAnimationSize{502, 205};
constexpr int kAnimationTop = 190;
const char* const kNoAlbumsText = "Dieses Projekt enthält keine Alben";
const char* const kExplanation =
    "Bilder können auf Wunsch auch zu Alben gruppiert werden. Alben sind virtuelle Verzeichnisse, die "
    "beliebig viele Bilder und Unteralben mit Bildern enthalten können.\n\nAlle Bilder und Alben "
    "erscheinen auf den Webseiten in der hier festgelegten Struktur.";

// Headers are indented by three spaces inside their CStaticBlock.
QString Header(const char* text) { return QStringLiteral("   ") + QString::fromUtf8(text); }

// The list sorts as the user reads: case does not split "/a" from "/B".
bool AlbumOrder(const QString& a, const QString& b) {
  // Names that differ only in case fall back to the case-sensitive compare, so "/a" and "/A" still
  // have a fixed order. "/a" before "/B" holds because the folded compare sees "/a" < "/b", even
  // though 'B' sorts before 'a' byte-wise.
  const int folded = QString::compare(a, b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : a < b;
}

QLabel* LabelText(const QString& text, const ShellColours& colours, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  // The label is see-through over the page background; only its text colour comes from the shell
  // colours.
  label->setAttribute(Qt::WA_TranslucentBackground);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colours.labelText);
  label->setPalette(palette);
  return label;
}

}  // namespace

// The album header, the choice and the entry list form the left column; the image and album
// commands form the right. They share the width 3:2.
CTabFiles::CTabFiles(UiServices& services, QWidget* parent)
    : CTabPageBase(ColoursOf(services.project), parent), services_(services) {
  albumChoice_ = new QComboBox(this);
  albumChoice_->setAccessibleName("Album");
  albumChoice_->setMinimumContentsLength(24);
  list_ = new CTabFilesListBox(this);
  list_->setAccessibleName("Bilder und Alben des Albums");
  entries_ = new AlbumEntryModel(services_.project, this);
  list_->setModel(entries_);
  // The entry width is fitted to a long sample line, and the list gets 40 pixels more than one
  // entry.
  list_->FitEntryWidthTo("Format: Tagged Image File Format (4000*3000)");
  list_->setMinimumWidth(list_->EntrySize().width() + 40);

  auto* left = new QVBoxLayout;
  left->addWidget(new CStaticBlock(Header("Album"), colours(), this));
  left->addWidget(albumChoice_);
  left->addWidget(list_, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(MakeImageCommands());
  right->addWidget(MakeAlbumCommands());
  right->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);

  // The animation is a child but not in any layout, so it floats over the list. Its position is
  // set only by PlaceAnimation on resize.
  animation_ = new BusyAnimation(this);
  animation_->resize(kAnimationSize);

  // Index changes made by FillAlbumList and SelectAlbumInChoice run with fillingChoice_ set, so
  // only a user's pick calls OnAlbumChosen.
  connect(albumChoice_, &QComboBox::currentIndexChanged, this, [this] {
    if (!fillingChoice_) OnAlbumChosen();
  });
  // Both signals lead to OnEntrySelected, which works out the row itself through SelectedRow.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &CTabFiles::OnEntrySelected);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CTabFiles::OnEntrySelected);
  connect(list_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    OnEntryOpened(index.row());
  });
  connect(list_, &CTabFilesListBox::filesDropped, this, &CTabFiles::OnFilesDropped);
  connect(list_, &CTabFilesListBox::command, this, &CTabFiles::OnListCommand);
}

// Every button shows a picture of 25 x 22 at its left, from the style's standard set.
QPushButton* CTabFiles::AddButton(const QString& text, const QString& keys, int picture,
                                  void (CTabFiles::*handler)(), QWidget* parent) {
  // picture carries a QStyle::StandardPixmap value as an int and is cast back here.
  auto* button = new QPushButton(style()->standardIcon(static_cast<QStyle::StandardPixmap>(picture)), text, parent);
  button->setIconSize(QSize(25, 22));
  // For example, "Bild entfernen" with keys "Entf" gives the tooltip "Bild entfernen (Entf)";
  // empty keys leave the plain text.
  button->setToolTip(keys.isEmpty() ? text : QString("%1 (%2)").arg(text, keys));
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

QWidget* CTabFiles::MakeImageCommands() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // row advances only after a column-1 widget or a lone column-0 one. So "Ordner hinzufügen" and
  // "Bilder hinzufügen" share row 1, and "Bild entfernen" takes row 2 alone.
  int row = 0;
  grid->addWidget(new CStaticBlock(Header("Verwendete Bilder"), colours(), box), row++, 0, 1, 2);
  grid->addWidget(AddButton(QString::fromUtf8("Ordner hinzufügen"), {}, QStyle::SP_DirOpenIcon, &CTabFiles::OnAddFolder, box), row, 0);
  grid->addWidget(AddButton(QString::fromUtf8("Bilder hinzufügen"), {}, QStyle::SP_FileIcon, &CTabFiles::OnAddFiles, box), row++, 1);
  grid->addWidget(AddButton("Bild entfernen", "Entf", QStyle::SP_TrashIcon, &CTabFiles::OnRemoveImages, box), row++, 0);

  grid->addWidget(new CStaticBlock(Header("Bild - Kommentar"), colours(), box), row++, 0, 1, 2);
  captionField_ = new QLineEdit(box);
  captionField_->setAccessibleName("Bild - Kommentar");
  grid->addWidget(captionField_, row, 0);
  grid->addWidget(AddButton(QString::fromUtf8("Ändern"), "Eingabetaste im Feld", QStyle::SP_DialogApplyButton, &CTabFiles::OnChangeCaption, box),
                  row++, 1);
  connect(captionField_, &QLineEdit::returnPressed, this, &CTabFiles::OnChangeCaption);

  // Two headers share one row and head two columns. The move buttons fill column 0 and the rotate
  // buttons fill column 1.
  grid->addWidget(new CStaticBlock(Header("Bild - Reihenfolge"), colours(), box), row, 0);
  grid->addWidget(new CStaticBlock(Header("Bild bearbeiten"), colours(), box), row++, 1);
  grid->addWidget(AddButton("Nach oben schieben", "Strg+Hoch", QStyle::SP_ArrowUp, &CTabFiles::OnMoveUp, box), row, 0);
  grid->addWidget(AddButton("Nach rechts drehen", "Strg+Rechts", QStyle::SP_BrowserReload, &CTabFiles::OnRotateRight, box), row++, 1);
  grid->addWidget(AddButton("Nach unten schieben", "Strg+Runter", QStyle::SP_ArrowDown, &CTabFiles::OnMoveDown, box), row, 0);
  grid->addWidget(AddButton("Nach links drehen", "Strg+Links", QStyle::SP_ArrowBack, &CTabFiles::OnRotateLeft, box), row++, 1);
  // The two flip buttons sit in column 1 on rows of their own, below the rotate buttons.
  grid->addWidget(AddButton("Horizontal spiegel", {}, QStyle::SP_ToolBarHorizontalExtensionButton, &CTabFiles::OnFlipHorizontal, box), row++, 1);
  grid->addWidget(AddButton("Vertikal spiegeln", {}, QStyle::SP_ToolBarVerticalExtensionButton, &CTabFiles::OnFlipVertical, box), row++, 1);
  return box;
}

QWidget* CTabFiles::MakeAlbumCommands() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->addWidget(new CStaticBlock(Header("Album"), colours(), box));
  layout->addWidget(LabelText(QString::fromUtf8(kExplanation), colours(), box));
  auto* nameLabel = LabelText("Albumname", colours(), box);
  albumNameField_ = new QLineEdit(box);
  nameLabel->setBuddy(albumNameField_);
  albumNameField_->setAccessibleName("Albumname");
  layout->addWidget(nameLabel);
  layout->addWidget(albumNameField_);
  // The three album buttons share one parent so that ShowAlbumsAllowed can enable or disable them
  // with one call.
  albumCommands_ = new QWidget(box);
  auto* buttons = new QHBoxLayout(albumCommands_);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(AddButton("Neues Album anlegen", {}, QStyle::SP_FileDialogNewFolder, &CTabFiles::OnNewAlbum, albumCommands_));
  buttons->addWidget(AddButton("Album umbenennen", {}, QStyle::SP_FileDialogDetailedView, &CTabFiles::OnRenameAlbum, albumCommands_));
  buttons->addWidget(AddButton(QString::fromUtf8("Album löschen"), {}, QStyle::SP_DialogDiscardButton, &CTabFiles::OnDeleteAlbum, albumCommands_));
  layout->addWidget(albumCommands_);
  auto* keys = LabelText(QString::fromUtf8("In der Liste: Eingabetaste öffnet ein Album, Rücktaste führt eines höher."),
                         colours(), box);
  layout->addWidget(keys);
  return box;
}

// findChildren searches all descendants. The first button whose text matches exactly is returned,
// or nullptr when none does.
QPushButton* CTabFiles::button(const QString& text) const {
  for (QPushButton* candidate : findChildren<QPushButton*>()) {
    if (candidate->text() == text) return candidate;
  }
  return nullptr;
}

// The choice is filled before ShowAlbum, so that SelectAlbumInChoice can find "/" in it.
void CTabFiles::SetUpPage() {
  FillAlbumList();
  ShowAlbum("/");
}

void CTabFiles::ShowValues() { ShowAlbumsAllowed(); }

void CTabFiles::PageEntered() {
  ShowAlbumsAllowed();
  list_->setFocus();
}

void CTabFiles::NewProject() {
  // The album is reset first so that FillAlbumList remembers the root and not an album of the old
  // project.
  currentAlbum_ = "/";
  FillAlbumList();
  ShowAlbum("/");
  ClearFields();
  ShowAlbumsAllowed();
}

// After an import: the album shown may hold new entries, and new albums exist.
void CTabFiles::RefreshAlbumViews() {
  const std::vector<std::string> paths = services_.project.AlbumPaths();
  // A shown album that no longer exists falls back to the root. The root is kept even though
  // AlbumPaths may not list it.
  if (currentAlbum_ != "/" && std::find(paths.begin(), paths.end(), currentAlbum_) == paths.end()) {
    currentAlbum_ = "/";
  }
  FillAlbumList();
  ShowAlbum(currentAlbum_);
  ShowAlbumsAllowed();
  // This is where an import's animation ends: StartImport leaves it running while the worker runs.
  animation_->Stop();
}

// New list thumbnails: the entries keep their rows and selection.
void CTabFiles::RedrawAlbumEntries() { entries_->EntriesChanged(); }

void CTabFiles::ShowProgress(const std::string& text) {
  // Progress text that arrives after the animation has stopped is dropped.
  if (animation_->running()) animation_->SetProgressText(QString::fromStdString(text));
}

void CTabFiles::ShowAlbumsAllowed() {
  const bool allowed = services_.project.albumsAllowed;
  albumChoice_->setEnabled(allowed);
  albumNameField_->setEnabled(allowed);
  albumCommands_->setEnabled(allowed);
  // Without albums, the name field shows a fixed notice. When albums are allowed again, it is
  // cleared only if it still holds that notice, so a typed name survives.
  if (!allowed) {
    albumNameField_->setText(QString::fromUtf8(kNoAlbumsText));
  } else if (albumNameField_->text() == QString::fromUtf8(kNoAlbumsText)) {
    albumNameField_->clear();
  }
}

// Never touches the window's busy state: an import worker may still hold it.
void CTabFiles::ShowAlbum(const std::string& path) {
  currentAlbum_ = path;
  SelectAlbumInChoice(path);
  // Updates are off while the model swaps its rows, so the list repaints once with the new album.
  list_->setUpdatesEnabled(false);
  entries_->ShowAlbum(path);
  list_->setUpdatesEnabled(true);
}

void CTabFiles::FillAlbumList() {
  // An empty current album counts as the root.
  const std::string remembered = currentAlbum_.empty() ? "/" : currentAlbum_;
  struct Entry {
    QString shown;
    std::string path;  // the bytes, which the shown text may not keep
  };
  std::vector<Entry> albums;
  for (std::string& path : services_.project.AlbumPaths()) {
    // The root is left out here and added by hand as the first item, so sorting never moves it.
    // Each path is moved out of the returned vector.
    if (path != "/") albums.push_back({DisplayText(path), std::move(path)});
  }
  std::sort(albums.begin(), albums.end(), [](const Entry& a, const Entry& b) { return AlbumOrder(a.shown, b.shown); });
  // clear and addItem emit currentIndexChanged; the flag keeps those from reaching OnAlbumChosen.
  fillingChoice_ = true;
  albumChoice_->clear();
  // Each item's data holds the path bytes, so findData matches the stored path and not the shown
  // text.
  albumChoice_->addItem("/", QByteArray("/"));
  for (const Entry& album : albums) albumChoice_->addItem(album.shown, QByteArray::fromStdString(album.path));
  SelectAlbumInChoice(remembered);
  fillingChoice_ = false;
}

// Selects exactly `path`; "/" when the list does not hold it.
void CTabFiles::SelectAlbumInChoice(const std::string& path) {
  // The earlier value of the flag is restored afterwards. So, when called from FillAlbumList, the
  // guard stays on until FillAlbumList clears it.
  const bool filling = fillingChoice_;
  fillingChoice_ = true;
  const int row = albumChoice_->findData(QByteArray::fromStdString(path));
  // A path that is not in the list selects row 0, the root. currentAlbum_ is not changed here.
  albumChoice_->setCurrentIndex(row >= 0 ? row : 0);
  fillingChoice_ = filling;
}

void CTabFiles::resizeEvent(QResizeEvent* event) {
  CTabPageBase::resizeEvent(event);
  PlaceAnimation();
}

void CTabFiles::PlaceAnimation() {
  // The animation is centred across the page. Its top is 190, or lower so that it ends at the page
  // bottom when the page is short, and never above 0. For example, height 300 gives min(190,
  // max(0, 95)) = 95.
  const int width = std::min(kAnimationSize.width(), this->width());
  animation_->setGeometry((this->width() - width) / 2, std::min(kAnimationTop, std::max(0, height() - kAnimationSize.height())),
                          width, kAnimationSize.height());
}

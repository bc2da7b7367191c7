// The album list's model over CProject::Children.
#include "ui/album_entry_model.h"

#include <algorithm>

#include "model/project.h"
#include "ui/bitmap_image.h"
#include "ui/display_text.h"
#include "ui/entry_pictures.h"

AlbumEntryModel::AlbumEntryModel(CProject& project, QObject* parent)
    : QAbstractListModel(parent), project_(project) {}

// A new album replaces every row, so the cached pictures are dropped along with the rows in one
// model reset.
void AlbumEntryModel::ShowAlbum(const std::string& albumPath) {
  beginResetModel();
  album_ = albumPath;
  pictures_.clear();
  ReadRows();
  endResetModel();
}

void AlbumEntryModel::Reload() {
  const std::size_t before = rows_.size();
  // The old rows are kept to compare, item by item, against the rows read again below.
  std::vector<CProjectItem*> old = rows_;
  ReadRows();
  // Pictures of items no longer shown are dropped: their address may be reused.
  std::erase_if(pictures_, [this](const auto& entry) {
    return std::find(rows_.begin(), rows_.end(), entry.first) == rows_.end();
  });
  // When the number of rows changed, a full reset is used instead of describing each inserted or
  // removed row.
  if (rows_.size() != before) {
    beginResetModel();
    endResetModel();
    return;
  }
  // Same count but other items or another order redraws every row; an identical list emits
  // nothing, because texts are read at draw time and EntryChanged covers single edits.
  if (!rows_.empty() && rows_ != old) {
    emit dataChanged(index(0), index(rowCount() - 1));
  }
}

void AlbumEntryModel::EntryChanged(int row) {
  // Rows outside the list, including negative ones, are ignored instead of emitting an invalid
  // range.
  if (row < 0 || row >= rowCount()) return;
  emit dataChanged(index(row), index(row));
}

// A thumbnail is known by its address. One handed over was made while the one
// it replaced still existed, so the two never share one; the pictures of
// replaced thumbnails go here, before a later one could take the address.
void AlbumEntryModel::EntriesChanged() {
  std::erase_if(pictures_, [this](const auto& entry) {
    const bool shown = std::find(rows_.begin(), rows_.end(), entry.first) != rows_.end();
    return !shown || entry.first->thumbnail.get() != entry.second.thumbnail;
  });
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
}

void AlbumEntryModel::ReadRows() {
  // The project root "/" has nothing above it, so only other albums get the leading up entry.
  hasUpEntry_ = album_ != "/";
  rows_ = project_.Children(album_);
}

CProjectItem* AlbumEntryModel::ItemAt(int row) const {
  // With the up entry, row 0 is the way up and row 1 is rows_[0]; in an album with 3 items,
  // rowCount is 4, row 3 gives rows_[2] and row 4 gives null.
  const int first = hasUpEntry_ ? 1 : 0;
  if (row < first || row - first >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<std::size_t>(row - first)];
}

int AlbumEntryModel::RowOf(const CProjectItem* item) const {
  const auto found = std::find(rows_.begin(), rows_.end(), item);
  if (found == rows_.end()) return -1;
  // The index found in rows_ is shifted by one when the up entry comes first, the reverse of
  // ItemAt.
  return static_cast<int>(found - rows_.begin()) + (hasUpEntry_ ? 1 : 0);
}

QString AlbumEntryModel::EntryText(const CProjectItem& item) {
  if (item.isAlbum) {
    return QString("Album: %1\nParent: %2\nCaption: %3")
        .arg(DisplayText(item.name), DisplayText(item.parentPath), DisplayText(item.caption));
  }
  return QString("Image: %1\nFormat: %2 (%3*%4)\nCaption: %5")
      .arg(DisplayText(item.name), DisplayText(item.formatName))
      .arg(item.width)
      .arg(item.height)
      .arg(DisplayText(item.caption));
}

int AlbumEntryModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(rows_.size()) + (hasUpEntry_ ? 1 : 0);
}

QVariant AlbumEntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const CProjectItem* item = ItemAt(index.row());
  switch (role) {
    case Qt::DisplayRole:
      // The up entry shows ".." framed by two empty lines, so it takes as many text lines as an
      // item's three-line entry.
      return item ? EntryText(*item) : QString("\n..\n");
    case Qt::AccessibleTextRole:
      // Screen readers get the entry text on one line, the line breaks turned into spaces.
      return item ? EntryText(*item).replace(u'\n', u' ') : QString::fromUtf8("Ein Album höher");
    case Qt::DecorationRole:
      if (!item) return UpPicture();
      return item->isAlbum ? AlbumPicture() : ThumbnailOf(*item);
    default:
      return {};
  }
}

QImage AlbumEntryModel::ThumbnailOf(const CProjectItem& item) const {
  if (!item.thumbnail) return MissingPicture();
  // operator[] inserts an empty Picture on first use; its null thumbnail address then forces the
  // conversion below.
  Picture& picture = pictures_[&item];
  // A cached image is reused only while the item still holds the same thumbnail address it was
  // made from.
  if (picture.thumbnail != item.thumbnail.get() || picture.image.isNull()) {
    picture.thumbnail = item.thumbnail.get();
    picture.image = ToQImage(item.thumbnail.get());
    ++converted_;
    // A thumbnail that cannot be converted, for example one of another bit depth, caches the
    // missing picture, which is not null, so it is not converted again on every draw.
    if (picture.image.isNull()) picture.image = MissingPicture();
  }
  return picture.image;
}

Qt::ItemFlags AlbumEntryModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

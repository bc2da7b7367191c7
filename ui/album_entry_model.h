// The entries of the album page's list: the way up (except in "/") and the
// albums and images directly inside the shown album, in the project's order.
// Texts are read from the items whenever an entry is drawn; a thumbnail becomes
// a QImage the first time its entry is drawn and again only after it was made anew.
#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <string>
#include <unordered_map>
#include <vector>

class CProject;
class CProjectItem;
struct FIBITMAP;

class AlbumEntryModel : public QAbstractListModel {
  Q_OBJECT
 public:
  AlbumEntryModel(CProject& project, QObject* parent = nullptr);

  // Rebuilds the entries for `albumPath`.
  void ShowAlbum(const std::string& albumPath);
  // Reads the entries again after the tree changed inside the shown album.
  void Reload();
  const std::string& album() const { return album_; }
  // The entry at `row` is drawn again (its caption or its picture changed).
  void EntryChanged(int row);
  // Every entry is drawn again after new thumbnails were handed over; the rows are the same.
  void EntriesChanged();

  bool IsUpEntry(int row) const { return hasUpEntry_ && row == 0; }
  // The item of an entry; null for the up entry and rows outside the list.
  CProjectItem* ItemAt(int row) const;
  int RowOf(const CProjectItem* item) const;
  // How many thumbnails were turned into QImages so far (each at most once).
  int convertedPictures() const { return converted_; }

  // "Album: %s\nParent: %s\nCaption: %s" or "Image: %s\nFormat: %s (%d*%d)\nCaption: %s".
  static QString EntryText(const CProjectItem& item);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Picture {
    const FIBITMAP* thumbnail = nullptr;
    QImage image;
  };
  QImage ThumbnailOf(const CProjectItem& item) const;
  void ReadRows();

  CProject& project_;
  std::string album_ = "/";
  bool hasUpEntry_ = false;
  std::vector<CProjectItem*> rows_;
  mutable std::unordered_map<const CProjectItem*, Picture> pictures_;
  mutable int converted_ = 0;
};

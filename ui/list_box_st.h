// CListBoxST: the list of entries with a picture and three lines of text that
// the album page and the own-template dialog show. A QListView in icon mode
// over any model that serves Qt::DisplayRole (the three lines, separated by
// "\n") and Qt::DecorationRole (a QImage of kEntryPictureSize); an entry
// without Qt::ItemIsEnabled is drawn grey.
#pragma once

#include <QListView>
#include <QSize>
#include <QStyledItemDelegate>

inline constexpr QSize kEntryPictureSize{80, 48};

// Draws one entry: the picture at the left, the first line black and the other
// two dark grey, each in its own third of the entry.
class EntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CListBoxST : public QListView {
  Q_OBJECT
 public:
  explicit CListBoxST(QWidget* parent = nullptr);

  // The one entry size of the grid, from the font: the picture and three lines.
  QSize EntrySize() const;
  // Widens the entries so that `text` fits on one line beside the picture.
  void FitEntryWidthTo(const QString& text);
  int entryWidth() const { return entryWidth_; }

 private:
  int entryWidth_;
};

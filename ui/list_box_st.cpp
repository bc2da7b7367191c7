// The picture list: grid layout of the view and the drawing of its entries.
#include "ui/list_box_st.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Background of a selected entry; it is also the background colour given to its focus frame.
constexpr QColor kSelectedColour{162, 199, 240};
constexpr QColor kFirstLineColour{0, 0, 0};
constexpr QColor kOtherLinesColour{64, 64, 64};
// The narrowest entry; FitEntryWidthTo only ever widens from here.
constexpr int kEntryWidth = 280;
constexpr int kPictureLeft = 3;
constexpr int kPictureTop = 2;
constexpr int kTextGap = 5;

// The height is the larger of three text lines and the picture plus 4, with 4 more added for
// margins. With a line spacing of 15, 45 against 52 gives 52 + 4 = 56.
QSize EntrySizeFor(const QFontMetrics& metrics, int width = kEntryWidth) {
  const int textHeight = 3 * metrics.lineSpacing();
  return {width, std::max(textHeight, kEntryPictureSize.height() + 4) + 4};
}

// Converting to ARGB32 first makes every scan line an array of QRgb. Each pixel's grey level is
// moved into the upper half of the range, 128 + gray / 2, so black becomes 128 and white 255, and
// alpha is kept.
QImage Greyed(const QImage& image) {
  QImage grey = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int level = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(level, level, level, qAlpha(line[x]));
    }
  }
  return grey;
}

// The text's lines as the entry shows them: up to three, or the whole text in
// one line when it is short or has no line break.
QStringList EntryLines(const QString& text) {
  // A text of three characters or fewer stays whole even when it has a line break; everything
  // after the second break, further breaks included, goes into the third line.
  if (text.size() <= 3 || !text.contains(u'\n')) return {text};
  const int first = text.indexOf(u'\n');
  const int second = text.indexOf(u'\n', first + 1);
  if (second < 0) return {text.left(first), text.mid(first + 1)};
  return {text.left(first), text.mid(first + 1, second - first - 1), text.mid(second + 1)};
}

}  // namespace

void EntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  // Saving and restoring brackets the fill, pen and font changes, so the view's painter is left as
  // it was.
  painter->save();
  const QRect entry = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(entry, selected ? kSelectedColour : option.palette.color(QPalette::Base));

  // The picture is drawn at its own size without scaling, greyed when the entry is disabled.
  const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
  if (!picture.isNull()) {
    const bool enabled = option.state & QStyle::State_Enabled;
    painter->drawImage(entry.topLeft() + QPoint(kPictureLeft, kPictureTop),
                       enabled ? picture : Greyed(picture));
  }

  // The text starts right of the picture column: its width plus 6 plus the gap, so 80 + 6 + 5 = 91
  // pixels from the entry's left edge.
  const int textLeft = entry.left() + kEntryPictureSize.width() + 6 + kTextGap;
  // Three bands share the height less 9 pixels of margin; at a height of 56 each band is (56 - 9)
  // / 3 = 15. A single line gets the whole 47 pixels and so sits centred vertically.
  const int bandHeight = (entry.height() - 9) / 3;
  const QStringList lines = EntryLines(index.data(Qt::DisplayRole).toString());
  painter->setFont(option.font);
  for (int line = 0; line < lines.size(); ++line) {
    const QRect band(textLeft, entry.top() + 4 + line * bandHeight, entry.right() - textLeft - 2,
                     lines.size() == 1 ? entry.height() - 9 : bandHeight);
    painter->setPen(line == 0 ? kFirstLineColour : kOtherLinesColour);
    // A line wider than its band is cut and ends with an ellipsis.
    const QString shown = option.fontMetrics.elidedText(lines[line], Qt::ElideRight, band.width());
    painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies only the QStyleOption base part (state, palette, rectangle, font) from the view's
    // option.
    focus.QStyleOption::operator=(option);
    focus.rect = entry.adjusted(0, 0, -1, -1);
    focus.backgroundColor = selected ? kSelectedColour : option.palette.color(QPalette::Base);
    const QWidget* widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}

QSize EntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // Inside a CListBoxST the size follows its current entry width; anywhere else the default width
  // applies.
  if (const auto* list = qobject_cast<const CListBoxST*>(option.widget)) return list->EntrySize();
  return EntrySizeFor(option.fontMetrics);
}

CListBoxST::CListBoxST(QWidget* parent) : QListView(parent), entryWidth_(kEntryWidth) {
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  // Uniform sizes and the batched layout, 500 entries per batch, let the view lay out a large
  // model without measuring each entry.
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setBatchSize(500);
  setSelectionRectVisible(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setItemDelegate(new EntryDelegate(this));
  // Each grid cell is the entry plus 2 pixels in each direction, which leaves a gap between
  // entries.
  setGridSize(EntrySize() + QSize(2, 2));
}

QSize CListBoxST::EntrySize() const { return EntrySizeFor(fontMetrics(), entryWidth_); }

void CListBoxST::FitEntryWidthTo(const QString& text) {
  const int textLeft = kEntryPictureSize.width() + 6 + kTextGap;
  // Never narrower than the default, with 8 pixels of slack on the right. For a text 250 pixels
  // wide: 91 + 250 + 8 = 349. The grid is resized at once.
  entryWidth_ = std::max(kEntryWidth, textLeft + fontMetrics().horizontalAdvance(text) + 8);
  setGridSize(EntrySize() + QSize(2, 2));
}

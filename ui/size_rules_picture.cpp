// Drawing of the size rules picture.
#include "ui/size_rules_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "model/page_values.h"

namespace {

// Logical size; the pixmap gets this many pixels times the device pixel ratio.
constexpr QSize kPictureSize{132, 96};

// A tree of a root, two groups and their templates, one of them chosen.
void DrawCatalogue(QPainter& painter) {
  painter.setPen(QColor(90, 100, 115));
  painter.setBrush(Qt::white);
  painter.drawRect(QRect(6, 6, 118, 84));
  const struct {
    int indent, row;
    bool chosen;
  } lines[] = {{0, 0, false}, {1, 1, false}, {2, 2, true}, {2, 3, false}, {1, 4, false}, {2, 5, false}};
  for (const auto& line : lines) {
    const int x = 14 + line.indent * 14;
    const int y = 14 + line.row * 12;
    if (line.chosen) painter.fillRect(QRect(x - 2, y - 2, 90 - line.indent * 10, 9), QColor(51, 110, 190));
    painter.fillRect(QRect(x, y, 6, 5), line.chosen ? Qt::white : QColor(120, 130, 145));
    painter.fillRect(QRect(x + 9, y + 1, 60 - line.indent * 14, 3), line.chosen ? Qt::white : QColor(160, 168, 180));
  }
  // A pointer at the chosen template.
  QPainterPath arrow;
  // The tip at (96, 46) sits just below the chosen row's highlight.
  arrow.moveTo(96, 46);
  arrow.lineTo(110, 58);
  arrow.lineTo(103, 58);
  arrow.lineTo(107, 67);
  arrow.lineTo(104, 68);
  arrow.lineTo(100, 59);
  arrow.lineTo(96, 63);
  arrow.closeSubpath();
  painter.setBrush(Qt::white);
  painter.setPen(Qt::black);
  painter.drawPath(arrow);
}

// One size as a box: filled and outlined when free, grey when fixed, dashed when not produced.
void DrawSize(QPainter& painter, const QRect& box, const QString& name, const SizeRowState& state, int width) {
  // A size counts as free when either its list or its width control is enabled, and as produced
  // when its width is not 0.
  const bool free = state.listEnabled || state.widthEnabled;
  const bool produced = width != 0;
  QPen pen(free ? QColor(40, 110, 60) : QColor(110, 115, 125), 1.5, produced ? Qt::SolidLine : Qt::DashLine);
  painter.setPen(pen);
  // A size not produced gets a transparent fill, so only its dashed outline shows.
  painter.setBrush(!produced ? QColor(0, 0, 0, 0) : free ? QColor(205, 235, 210) : QColor(215, 218, 224));
  painter.drawRect(box);
  painter.setPen(free ? QColor(20, 80, 35) : QColor(70, 75, 85));
  painter.drawText(box, Qt::AlignCenter, name);
}

}  // namespace

QPixmap SizeRulesPicture(const ImageSettingsValues& values, qreal devicePixelRatio) {
  // With ratio 2 the pixmap is 264 by 192 pixels, while the drawing below still uses the 132 by 96
  // coordinates.
  QPixmap picture(kPictureSize * devicePixelRatio);
  picture.setDevicePixelRatio(devicePixelRatio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Family 0 draws the catalogue instead of the three sizes.
  if (values.sizeRulesFamily == 0) {
    DrawCatalogue(painter);
    return picture;
  }
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  // Three boxes 38 px wide at x 4, 47 and 90, 5 px apart; the last ends at 128, inside the 132 px
  // width.
  DrawSize(painter, QRect(4, 18, 38, 60), "A", values.rowA, values.widthA);
  DrawSize(painter, QRect(47, 18, 38, 60), "B", values.rowB, values.widthB);
  DrawSize(painter, QRect(90, 18, 38, 60), "C", values.rowC, values.widthC);
  return picture;
}

// Painting of the section header bar and the section frame.
#include "ui/static_block.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The bar's height; the fixed vertical size policy keeps it from growing taller than its content
// needs.
constexpr int kHeaderHeight = 22;

}  // namespace

CStaticBlock::CStaticBlock(const QString& text, const ShellColours& colours, QWidget* parent)
    : QLabel(text, parent), colours_(colours) {
  setMinimumHeight(kHeaderHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
}

void CStaticBlock::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Vertical band from light grey at the top to darker grey at the bottom across the full height.
  QLinearGradient band(0, 0, 0, height());
  band.setColorAt(0, QColor(250, 250, 250));
  band.setColorAt(1, QColor(214, 214, 214));
  painter.fillRect(rect(), band);
  painter.setPen(colours_.frame);
  // The rectangle shrinks by one pixel because an outlined rectangle is drawn one pixel wider and
  // taller than given; without it the right and bottom lines would fall outside.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(colours_.labelText);
  // The header texts begin with blanks; keep them as the indent.
  painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text());
}

CStaticFrame::CStaticFrame(const ShellColours& colours, QWidget* parent) : QFrame(parent), colours_(colours) {
  // One-pixel margins keep the section's child layout off the frame line painted below.
  setContentsMargins(1, 1, 1, 1);
}

void CStaticFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The panel colour fills everything first; the frame line is then drawn over the edge.
  painter.fillRect(rect(), colours_.panel);
  painter.setPen(colours_.frame);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

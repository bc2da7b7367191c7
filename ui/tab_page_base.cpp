// Painting of the page background and the labels' palette.
#include "ui/tab_page_base.h"

#include <QLinearGradient>
#include <QPainter>

// WindowText is set once on the page palette, and child labels inherit labelText from it.
CTabPageBase::CTabPageBase(const ShellColours& colours, QWidget* parent) : QWidget(parent), colours_(colours) {
  QPalette labels = palette();
  labels.setColor(QPalette::WindowText, colours_.labelText);
  setPalette(labels);
}

void CTabPageBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The band fades from window.lighter(112) at the top to the window colour at kTileHeight. On a
  // page 400 pixels high only the upper part shows, and the second fill is skipped.
  QLinearGradient tile(0, 0, 0, kTileHeight);
  tile.setColorAt(0, colours_.window.lighter(112));
  tile.setColorAt(1, colours_.window);
  painter.fillRect(QRect(0, 0, width(), kTileHeight), tile);
  if (height() > kTileHeight) painter.fillRect(QRect(0, kTileHeight, width(), height() - kTileHeight), colours_.window);
}

// The common ground of the six pages: the page background (a light band the
// height of the original tile, the window colour below it) and the label colour.
// Each page derives from it and implements PageSlot.
#pragma once

#include <QWidget>

#include "ui/shell_colours.h"

class CTabPageBase : public QWidget {
  Q_OBJECT
 public:
  explicit CTabPageBase(const ShellColours& colours, QWidget* parent = nullptr);
  const ShellColours& colours() const { return colours_; }

  static constexpr int kTileHeight = 527;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShellColours colours_;
};

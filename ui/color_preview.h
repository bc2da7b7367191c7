// `CStaticColorPreview`: the swatch beside a colour field. It shows the colour
// a text names ("#" and six hex digits, blanks around allowed) and the plain
// panel colour for every other text, "(Standard)" and the empty text among them.
#pragma once

#include <QFrame>
#include <string>

#include "ui/shell_colours.h"

class CStaticColorPreview : public QFrame {
  Q_OBJECT
 public:
  explicit CStaticColorPreview(const ShellColours& colours = {}, QWidget* parent = nullptr);

  // Stores the text (emptied when it names no colour) and repaints at once.
  void SetColor(const std::string& text);
  const std::string& colorText() const { return text_; }
  // What the swatch shows.
  QColor shownColor() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override { return {24, 20}; }

 private:
  ShellColours colours_;
  std::string text_;
  QColor colour_;
};

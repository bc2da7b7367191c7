// The colour swatch: parsing through the core's colour texts, painting.
#include "ui/color_preview.h"

#include <QPainter>

#include "model/page_values.h"

CStaticColorPreview::CStaticColorPreview(const ShellColours& colours, QWidget* parent)
    : QFrame(parent), colours_(colours), colour_(colours.panel) {
  setMinimumSize(20, 16);
}

void CStaticColorPreview::SetColor(const std::string& text) {
  // Only a text that PreviewColour accepts is kept; any other clears the stored text and shows the
  // panel colour, so colorText is empty exactly when no colour is shown.
  const std::optional<PageColour> parsed = PreviewColour(text);
  if (parsed) {
    text_ = text;
    colour_ = QColor(parsed->red, parsed->green, parsed->blue);
  } else {
    text_.clear();
    colour_ = colours_.panel;
  }
  update();
}

void CStaticColorPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  // The border is drawn in the window colour one pixel inside, so the panel-coloured swatch of an
  // unparsed text stays visible.
  painter.setPen(colours_.window);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

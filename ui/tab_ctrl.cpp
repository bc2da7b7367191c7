// Owner-drawn tabs: the tab bar hands its painting to the tab control's hooks.
#include "ui/tab_ctrl.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {

// The outline colour for the tab edges drawn by CEnTabCtrl::PaintTabOutline.
constexpr QColor kLineColour{128, 128, 128};
// The fill of the selected tab in CEnTabCtrl, and the pen for the page frame in
// CBaseTabCtrl::paintEvent.
constexpr QColor kSelectedFill{175, 175, 175};

// Keeps each tab at least the control's minimum width. In drawing mode 2 it replaces the style's
// painting with a background fill followed by the control's PaintTabs.
class OwnerDrawnTabBar : public QTabBar {
 public:
  explicit OwnerDrawnTabBar(CBaseTabCtrl* control) : QTabBar(control), control_(control) {
    setDrawBase(false);
    setElideMode(Qt::ElideRight);
  }

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    // For example, a style hint 60 wide with a minimum of 80 gives 80. The default minimum of 0
    // keeps the style's width.
    size.setWidth(std::max(size.width(), control_->minimumTabWidth()));
    return size;
  }
  void paintEvent(QPaintEvent* event) override {
    if (control_->drawMode() != 2) {
      QTabBar::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), control_->backgroundColour());
    control_->PaintTabs(painter);
  }

 private:
  CBaseTabCtrl* control_;
};

}  // namespace

// The bar keeps a pointer to this control, so PaintTabs reaches whatever hook overrides the object
// has, such as CEnTabCtrl's.
CBaseTabCtrl::CBaseTabCtrl(QWidget* parent) : QTabWidget(parent) { setTabBar(new OwnerDrawnTabBar(this)); }

bool CBaseTabCtrl::SetDrawMode(int mode) {
  if (mode < 0 || mode > 2) return false;
  drawMode_ = mode;
  // Document mode is on only in mode 2, which drops the style's frame around the page; paintEvent
  // draws its own frame instead.
  setDocumentMode(mode == 2);
  tabBar()->update();
  update();
  return true;
}

void CBaseTabCtrl::SetBackgroundColour(const QColor& colour) {
  background_ = colour;
  tabBar()->update();
  update();
}

QColor CBaseTabCtrl::backgroundColour() const {
  return background_.isValid() ? background_ : palette().color(QPalette::Button);
}

void CBaseTabCtrl::SetMinimumTabWidth(int width) {
  minimumTabWidth_ = width;
  // adjustSize makes the bar ask tabSizeHint again, so the new minimum takes effect at once.
  tabBar()->adjustSize();
  updateGeometry();
}

void CBaseTabCtrl::PaintTabs(QPainter& painter) {
  const QTabBar* bar = tabBar();
  const int selected = bar->currentIndex();
  // The selected tab is drawn last so that it lies over its neighbours. Each unselected rect
  // reaches 2 pixels lower; the selected one also rises 2, so a tab rect (0,0,80,20) becomes
  // (0,-2,80,24).
  for (int index = bar->count() - 1; index >= 0; --index) {
    if (index == selected) continue;
    const QRect rect = bar->tabRect(index).adjusted(0, 0, 0, 2);
    PaintTabFace(painter, rect, index, false);
    PaintTabOutline(painter, rect, index, false);
  }
  // currentIndex is -1 when the bar has no tabs.
  if (selected < 0) return;
  const QRect rect = bar->tabRect(selected).adjusted(0, -2, 0, 2);
  PaintTabFace(painter, rect, selected, true);
  PaintTabOutline(painter, rect, selected, true);
}

// The base hooks draw nothing, so mode 2 without an override shows only the background fill.
void CBaseTabCtrl::PaintTabFace(QPainter&, const QRect&, int, bool) {}
void CBaseTabCtrl::PaintPageFrame(QPainter&, const QRect&) {}
void CBaseTabCtrl::PaintTabOutline(QPainter&, const QRect&, int, bool) {}
QColor CBaseTabCtrl::TabFillColour(bool) const { return palette().color(QPalette::Button); }
QColor CBaseTabCtrl::TabTextColour(bool) const { return palette().color(QPalette::WindowText); }

void CBaseTabCtrl::paintEvent(QPaintEvent* event) {
  if (drawMode_ != 2) {
    QTabWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), backgroundColour());
  QRect page = rect();
  // The page starts one pixel below the tab bar. The hook gets the page rect raised by 2, matching
  // the selected tab's extra depth.
  page.setTop(tabBar()->geometry().bottom() + 1);
  painter.setPen(kSelectedFill);
  painter.drawRect(page.adjusted(0, 0, -1, -1));
  PaintPageFrame(painter, page.adjusted(0, -2, 0, 0));
}

void CEnTabCtrl::PaintTabFace(QPainter& painter, const QRect& rect, int index, bool selected) {
  // The selected face stops one pixel short of its rect's bottom, while unselected faces run 2
  // pixels past it.
  QRect face = rect.adjusted(0, 0, 0, selected ? -1 : 2);
  painter.fillRect(face, TabFillColour(selected));
  // The text is inset 3 pixels on each side; the selected tab's text sits one pixel lower (4
  // instead of 3).
  const QRect textArea = face.adjusted(3, selected ? 4 : 3, -3, 0);
  const QString title =
      painter.fontMetrics().elidedText(tabBar()->tabText(index), Qt::ElideRight, textArea.width());
  painter.setPen(TabTextColour(selected));
  painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextHideMnemonic, title);
}

void CEnTabCtrl::PaintTabOutline(QPainter& painter, const QRect& rect, int, bool selected) {
  painter.setPen(kLineColour);
  const QRect outline = selected ? rect.adjusted(0, 0, 0, -1) : rect;
  // An unselected tab gets its left edge only when it starts right of x=20, so a tab at x=0 has
  // none. Only the selected tab gets a top edge.
  if (selected || outline.left() > 20) painter.drawLine(outline.topLeft(), outline.bottomLeft());
  if (selected) painter.drawLine(outline.topLeft(), outline.topRight());
  painter.drawLine(outline.topRight(), outline.bottomRight());
}

QColor CEnTabCtrl::TabFillColour(bool selected) const { return selected ? kSelectedFill : backgroundColour(); }

QColor CEnTabCtrl::TabTextColour(bool selected) const {
  // Unselected titles use the palette's Shadow colour, so they read dimmer than the selected one.
  return palette().color(selected ? QPalette::WindowText : QPalette::Shadow);
}

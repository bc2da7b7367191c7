// The tab control of the main window. `CBaseTabCtrl` is a QTabWidget with its
// own tab bar: in drawing mode 2 it paints the tabs itself through five hooks
// (face, page frame, outline, fill and text colour); modes 0 and 1 leave the
// painting to the style. `CEnTabCtrl` gives the hooks the window's look.
#pragma once

#include <QColor>
#include <QTabWidget>

class QPainter;

class CBaseTabCtrl : public QTabWidget {
  Q_OBJECT
 public:
  explicit CBaseTabCtrl(QWidget* parent = nullptr);

  // 0 to 2; any other mode is refused (false) and changes nothing.
  bool SetDrawMode(int mode);
  int drawMode() const { return drawMode_; }
  // Behind and between the tabs; invalid: the palette's button colour.
  void SetBackgroundColour(const QColor& colour);
  QColor backgroundColour() const;
  void SetMinimumTabWidth(int width);
  int minimumTabWidth() const { return minimumTabWidth_; }

  // Mode 2: the tabs, unselected from the last to the first, then the selected one.
  void PaintTabs(QPainter& painter);

 protected:
  virtual void PaintTabFace(QPainter& painter, const QRect& rect, int index, bool selected);
  virtual void PaintPageFrame(QPainter& painter, const QRect& rect);
  virtual void PaintTabOutline(QPainter& painter, const QRect& rect, int index, bool selected);
  virtual QColor TabFillColour(bool selected) const;
  virtual QColor TabTextColour(bool selected) const;

  void paintEvent(QPaintEvent* event) override;

 private:
  int drawMode_ = 0;
  QColor background_;
  int minimumTabWidth_ = 0;
};

class CEnTabCtrl : public CBaseTabCtrl {
  Q_OBJECT
 public:
  using CBaseTabCtrl::CBaseTabCtrl;

 protected:
  void PaintTabFace(QPainter& painter, const QRect& rect, int index, bool selected) override;
  void PaintTabOutline(QPainter& painter, const QRect& rect, int index, bool selected) override;
  QColor TabFillColour(bool selected) const override;
  QColor TabTextColour(bool selected) const override;
};

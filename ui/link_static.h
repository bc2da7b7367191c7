// `CLinkStatic2`: a picture button with a normal and a hover picture and a
// pointing-hand cursor. It is reachable by Tab and shows a focus frame; its label
// is its accessible name and tool tip, and is drawn when it has no picture.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

class CLinkStatic2 : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CLinkStatic2(const QString& label, QWidget* parent = nullptr);

  void SetPictures(const QPixmap& normal, const QPixmap& hover);
  bool hovered() const { return hovered_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetHovered(bool hovered);

  QPixmap normal_;
  QPixmap hover_;
  bool hovered_ = false;
};

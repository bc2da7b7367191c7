// The picture button: hover state, painting and the focus frame.
#include "ui/link_static.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

CLinkStatic2::CLinkStatic2(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  setToolTip(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CLinkStatic2::SetPictures(const QPixmap& normal, const QPixmap& hover) {
  normal_ = normal;
  hover_ = hover;
  updateGeometry();
  update();
}

QSize CLinkStatic2::sizeHint() const {
  if (!normal_.isNull()) return normal_.deviceIndependentSize().toSize();
  const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
  return {label.width() + 24, std::max(28, label.height() + 12)};
}

void CLinkStatic2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A disabled button (its row locked while the worker runs) fades, so that it
  // does not look as if it could be pressed.
  if (!isEnabled()) painter.setOpacity(0.4);
  const QPixmap& picture = hovered_ && isEnabled() && !hover_.isNull() ? hover_ : normal_;
  if (!picture.isNull()) {
    painter.drawPixmap(rect(), picture);
  } else {
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.fillRect(rect(), palette().color(hovered_ ? QPalette::Light : QPalette::Button));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
  if (!hasFocus()) return;
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect().adjusted(2, 2, -2, -2);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CLinkStatic2::enterEvent(QEnterEvent* event) {
  SetHovered(true);
  QAbstractButton::enterEvent(event);
}

void CLinkStatic2::leaveEvent(QEvent* event) {
  SetHovered(false);
  QAbstractButton::leaveEvent(event);
}

// Released outside: the button shows its normal picture again.
void CLinkStatic2::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractButton::mouseReleaseEvent(event);
  if (!rect().contains(event->position().toPoint())) SetHovered(false);
}

void CLinkStatic2::SetHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  update();
}

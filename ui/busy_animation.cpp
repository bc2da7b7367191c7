// The busy animation: twelve dots, the brightest one moving on every tick.
#include "ui/busy_animation.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr int kDots = 12;
constexpr int kTickMs = 80;

}  // namespace

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName("Bitte warten");
  hide();
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The frame wraps from 11 back to 0, which marks the dot that is brightest.
    frame_ = (frame_ + 1) % kDots;
    update();
  });
}

void BusyAnimation::Start() {
  progressText_.clear();
  // Each start shows the brightest dot at the top again and clears the previous run's progress
  // line.
  frame_ = 0;
  show();
  // raise puts the animation above the sibling widgets it covers while work runs.
  raise();
  timer_.start();
}

void BusyAnimation::Stop() {
  timer_.stop();
  hide();
}

void BusyAnimation::SetProgressText(const QString& text) {
  progressText_ = text;
  update();
}

void BusyAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(160, 160, 160));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 8, 8);

  const QFontMetrics metrics = fontMetrics();
  // A progress line reserves its font height plus 8 pixels at the bottom, and the ring is centred
  // in what is left.
  const int textHeight = progressText_.isEmpty() ? 0 : metrics.height() + 8;
  const QPointF centre(width() / 2.0, (height() - textHeight) / 2.0);
  // In a 200 x 160 widget with a 24-pixel text line the radius is min(200, 136) * 0.3 = 40.8, and
  // each dot is max(3, 8.16) = 8.16.
  const qreal radius = std::min(width(), height() - textHeight) * 0.3;
  const qreal dot = std::max<qreal>(3.0, radius / 5.0);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < kDots; ++i) {
    // Age counts how many ticks ago a dot was brightest: at frame 3, dot 3 has age 0 and alpha
    // 255, dot 2 has age 1 and alpha 237, and dot 4 has age 11 and alpha 57.
    const int age = (frame_ - i + kDots) % kDots;
    // Dot 0 sits at the top, and with y pointing down the following dots go clockwise.
    const qreal angle = 2 * M_PI * i / kDots - M_PI / 2;
    painter.setBrush(QColor(40, 90, 160, 255 - age * 18));
    painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), dot, dot);
  }
  if (textHeight == 0) return;
  painter.setPen(Qt::black);
  // A long progress text is shortened in the middle to fit between the 4-pixel margins.
  painter.drawText(QRect(4, height() - textHeight, width() - 8, textHeight - 4), Qt::AlignCenter,
                   metrics.elidedText(progressText_, Qt::ElideMiddle, width() - 8));
}

// The looping busy animation of the album page (imports) and the create page
// (runs): a ring of dots turning over a light panel, and under it the line of
// the work's progress ("Import: Bild 3 von 120").
#pragma once

#include <QTimer>
#include <QWidget>

class BusyAnimation : public QWidget {
  Q_OBJECT
 public:
  explicit BusyAnimation(QWidget* parent = nullptr);

  // Shows the animation and lets it loop until Stop; the progress line starts empty.
  void Start();
  void Stop();
  bool running() const { return timer_.isActive(); }
  void SetProgressText(const QString& text);
  QString progressText() const { return progressText_; }
  int frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer timer_;
  int frame_ = 0;
  QString progressText_;
};

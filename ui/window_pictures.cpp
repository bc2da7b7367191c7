// Loading the window's pictures by device pixel ratio.
#include "ui/window_pictures.h"

#include <QFile>

#include "ui/link_static.h"

QPixmap WindowPicture(const QString& name, qreal devicePixelRatio) {
  const QString base = ":/pictures/" + name;
  // The @2x file is used only above ratio 1.0 and only when it exists. It is marked 2.0, so it
  // draws at the 1x size.
  if (devicePixelRatio > 1.0 && QFile::exists(base + "@2x.png")) {
    QPixmap picture(base + "@2x.png");
    picture.setDevicePixelRatio(2.0);
    return picture;
  }
  return QPixmap(base + ".png");
}

void SetButtonPictures(CLinkStatic2& button, const QString& name) {
  const qreal ratio = button.devicePixelRatioF();
  button.SetPictures(WindowPicture("button_" + name, ratio), WindowPicture("button_" + name + "_hover", ratio));
}

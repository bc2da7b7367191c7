// Drawn rather than shipped, so they scale with nothing and need no resource files.
#include "ui/entry_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/list_box_st.h"

namespace {

QImage Blank() {
  // The transparent, premultiplied canvas lets the list background show around each drawing.
  QImage image(kEntryPictureSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The folder fills about x 18 to 62 and y 10 to 42 of the 80 x 48 canvas: a darker back with a
// tab, then a lighter front drawn over its lower part.
void DrawFolder(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(150, 110, 30), 1.5));
  painter.setBrush(QColor(240, 196, 90));
  QPainterPath tab;
  tab.moveTo(18, 10);
  tab.lineTo(34, 10);
  tab.lineTo(38, 14);
  tab.lineTo(62, 14);
  tab.lineTo(62, 42);
  tab.lineTo(18, 42);
  tab.closeSubpath();
  painter.drawPath(tab);
  painter.setBrush(QColor(250, 214, 120));
  painter.drawRect(QRectF(18, 18, 44, 24));
}

QImage MakeAlbum() {
  QImage image = Blank();
  QPainter painter(&image);
  DrawFolder(painter);
  return image;
}

QImage MakeUp() {
  QImage image = Blank();
  QPainter painter(&image);
  DrawFolder(painter);
  // The round caps and joins keep the ends of the thick arrow soft at this small size.
  painter.setPen(QPen(QColor(40, 90, 160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(40, 38), QPointF(40, 22));
  // The arrowhead's tip at y 21 sits one pixel above the shaft's end, so the two strokes join
  // without a gap.
  painter.drawPolyline(QPolygonF({QPointF(33, 28), QPointF(40, 21), QPointF(47, 28)}));
  return image;
}

QImage MakeMissing() {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
  painter.setBrush(QColor(235, 235, 235));
  // The half-pixel coordinates put the 1-pixel dashed border on pixel centres, so it stays sharp
  // under antialiasing.
  painter.drawRect(QRectF(12.5, 4.5, 55, 39));
  painter.setPen(QPen(QColor(190, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  // The red cross spans x 32 to 48 and y 16 to 32, centred on x 40 inside the dashed frame.
  painter.drawLine(QPointF(32, 16), QPointF(48, 32));
  painter.drawLine(QPointF(48, 16), QPointF(32, 32));
  return image;
}

}  // namespace

const QImage& AlbumPicture() {
  // Each picture is drawn the first time it is asked for and then shared by every later call.
  static const QImage picture = MakeAlbum();
  return picture;
}

const QImage& UpPicture() {
  static const QImage picture = MakeUp();
  return picture;
}

const QImage& MissingPicture() {
  static const QImage picture = MakeMissing();
  return picture;
}

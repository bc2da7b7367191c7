// The upload dialog and its picture of two file managers side by side.
#include "ui/upload_dialog.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/project.h"
#include "model/upload_address.h"
#include "ui/ui_services.h"

namespace {

void DrawWindow(QPainter& painter, const QRectF& frame, const QString& caption) {
  painter.setPen(QColor(90, 90, 90));
  painter.setBrush(Qt::white);
  painter.drawRect(frame);
  painter.setBrush(QColor(70, 110, 170));
  painter.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 14));
  painter.setBrush(QColor(240, 196, 90));
  for (int i = 0; i < 3; ++i) {
    painter.drawRect(QRectF(frame.left() + 10 + i * 34, frame.top() + 26, 24, 18));
  }
  painter.setPen(Qt::black);
  painter.drawText(QRectF(frame.left(), frame.bottom() + 4, frame.width(), 18), Qt::AlignCenter, caption);
}

QPixmap TwoFileManagers() {
  QPixmap picture(420, 110);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawWindow(painter, QRectF(10, 6, 130, 76), "Local Computer");
  DrawWindow(painter, QRectF(280, 6, 130, 76), "FTP Server");
  painter.setPen(QPen(QColor(40, 140, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(160, 44), QPointF(256, 44));
  painter.drawPolyline(QPolygonF({QPointF(244, 32), QPointF(258, 44), QPointF(244, 56)}));
  return picture;
}

QLineEdit* Field(const QString& label, QFormLayout* form, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setAccessibleName(label);
  form->addRow(label, field);
  return field;
}

}  // namespace

CFtp::CFtp(UiServices& services, QWidget* parent) : QDialog(parent), services_(services) {
  setWindowTitle("Projekt uploaden");
  auto* heading = new QLabel("FTP Upload auf den eigenen Webserver", this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  auto* form = new QFormLayout;
  server_ = Field("FTP Server", form, this);
  user_ = Field("User", form, this);
  password_ = Field("Password", form, this);

  auto* explanation = new QLabel(QString::fromUtf8(
      "Galvora verbindet zum Server und öffnet zwei Datei-Explorer, über die Sie die erzeugten Daten vom "
      "lokalen Computer auf Ihren Webserver kopieren können."), this);
  explanation->setWordWrap(true);
  auto* picture = new QLabel(this);
  picture->setPixmap(TwoFileManagers());
  picture->setAlignment(Qt::AlignCenter);
  picture->setAccessibleName("Lokaler Computer und FTP Server nebeneinander");

  auto* upload = new QPushButton("Upload", this);
  upload->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", this);
  connect(upload, &QPushButton::clicked, this, &CFtp::accept);
  connect(cancel, &QPushButton::clicked, this, &CFtp::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(upload);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(line);
  layout->addLayout(form);
  layout->addWidget(explanation);
  layout->addWidget(picture);
  layout->addLayout(buttons);
  setMinimumWidth(460);
}

// The last run's folder, whatever the create page shows now; an address with
// user and password encoded, so that neither can move the host.
void CFtp::accept() {
  const std::string server = server_->text().toStdString();
  const std::string user = user_->text().toStdString();
  const std::string password = password_->text().toStdString();
  for (const std::string& target : UploadTargets(services_.project.lastRunFolder, server, user, password)) {
    if (!target.empty()) services_.openWithDesktop(target);
  }
  QDialog::accept();
}

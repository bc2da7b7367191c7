// The about dialog: background, centred texts, one row of picture buttons.
#include "ui/info_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/link_static.h"
#include "ui/web_addresses.h"
#include "ui/window_pictures.h"

namespace {

QLabel* CentredLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet("background: transparent; color: black;");
  return label;
}

}  // namespace

CInfo::CInfo(int screenDpi, OpenAddress openAddress, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString("Ostrel Galvora | Info | ") + kHomepageHost);
  background_ = WindowPicture(screenDpi == 120 ? "info_large" : "info_small", devicePixelRatioF());
  setFixedSize(background_.deviceIndependentSize().toSize().expandedTo(QSize(420, 240)));

  auto* title = CentredLabel(kProductTitle, this);
  QFont large = title->font();
  large.setPointSizeF(large.pointSizeF() * 1.6);
  large.setBold(true);
  title->setFont(large);
  auto* notice = CentredLabel(QString::fromUtf8("Fotos zu Webseiten \u2013 ein Programm von Ostrel, %1")
                                  .arg(kHomepageHost),
                              this);
  notice->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  const struct {
    const char* label;
    const char* picture;
    const char* address;
  } links[] = {{"Homepage", "homepage", kHomepageAddress},
               {"Support", "support", kSupportAddress},
               {"Online FAQ", "faq", kFaqAddress}};
  buttons->addStretch();
  for (const auto& link : links) {
    auto* button = new CLinkStatic2(link.label, this);
    SetButtonPictures(*button, link.picture);
    connect(button, &QAbstractButton::clicked, this,
            [openAddress, address = std::string(link.address)] { openAddress(address); });
    buttons->addWidget(button);
  }
  auto* exit = new CLinkStatic2("Exit", this);
  SetButtonPictures(*exit, "exit");
  connect(exit, &QAbstractButton::clicked, this, &QDialog::reject);
  buttons->addWidget(exit);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addStretch(2);
  layout->addWidget(title);
  layout->addWidget(notice);
  layout->addStretch(3);
  layout->addLayout(buttons);
  layout->addSpacing(12);
}

void CInfo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), background_);
}

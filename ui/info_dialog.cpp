// The about dialog: background, centred texts, one row of picture buttons.
#include "ui/info_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/link_static.h"
#include "ui/manual_sections.h"
#include "ui/window_pictures.h"

namespace {

QLabel* CentredLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  // Plain text keeps the product title and the notice from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  // The transparent background lets the painted background picture show behind the texts.
  label->setStyleSheet("background: transparent; color: black;");
  return label;
}

}  // namespace

CInfo::CInfo(int screenDpi, OpenSection openSection, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Ostrel Galvora | Info");
  // A 120 dpi screen gets the large picture and every other value the small one, at the window's
  // device pixel ratio.
  background_ = WindowPicture(screenDpi == 120 ? "info_large" : "info_small", devicePixelRatioF());
  // The dialog is at least 420 x 240, even when the picture's device-independent size is smaller.
  setFixedSize(background_.deviceIndependentSize().toSize().expandedTo(QSize(420, 240)));

  auto* title = CentredLabel(kProductTitle, this);
  QFont large = title->font();
  large.setPointSizeF(large.pointSizeF() * 1.6);
  large.setBold(true);
  title->setFont(large);
  auto* notice = CentredLabel(QString::fromUtf8("Fotos zu Webseiten \u2013 ein Programm von Ostrel"), this);
  notice->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  const struct {
    const char* label;
    const char* picture;
    const char* section;
  } links[] = {{"Homepage", "homepage", nullptr},
               {"Support", "support", kHelpSection},
               {"Online FAQ", "faq", kQuestionsSection}};
  buttons->addStretch();
  for (const auto& link : links) {
    auto* button = new CLinkStatic2(link.label, this);
    SetButtonPictures(*button, link.picture);
    // Each lambda captures its own link's section by value, so each button opens its own part of
    // the manual.
    connect(button, &QAbstractButton::clicked, this,
            [openSection, section = link.section] { openSection(section); });
    buttons->addWidget(button);
  }
  auto* exit = new CLinkStatic2("Exit", this);
  SetButtonPictures(*exit, "exit");
  // Exit closes the dialog with reject, like the window's close button.
  connect(exit, &QAbstractButton::clicked, this, &QDialog::reject);
  buttons->addWidget(exit);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  // The stretches in a 2 to 3 ratio place the texts above the middle and push the button row
  // toward the bottom.
  layout->addStretch(2);
  layout->addWidget(title);
  layout->addWidget(notice);
  layout->addStretch(3);
  layout->addLayout(buttons);
  layout->addSpacing(12);
}

void CInfo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is stretched to the whole dialog, which covers the case where the minimum size
  // is larger than the picture.
  painter.drawPixmap(rect(), background_);
}

// The output page: summary, the two closing actions, the failures, the preview.
#include "ui/tab_output.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "model/output_summary.h"
#include "model/project.h"
#include "ui/display_text.h"
#include "ui/explorer_view.h"
#include "ui/link_static.h"
#include "ui/report_view.h"
#include "ui/static_block.h"
#include "ui/ui_services.h"
#include "ui/upload_dialog.h"
#include "ui/user_dialogs.h"

namespace {

// The warning band is fixed at this height in pixels, so showing or hiding its text never changes
// the band's size while it is visible.
constexpr int kWarningHeight = 25;
// Every shape that ActionIcon draws stays within these 48 by 40 pixels: x runs from 6 to 42 and y
// from 3 to 36.
constexpr QSize kIconSize{48, 40};

// Three leading spaces give the section captions handed to CStaticBlock a small indent.
QString Header(const char* text) { return QStringLiteral("   ") + QString::fromUtf8(text); }

// The two icons: a drive with an arrow up, a folder with an arrow out; the
// hover picture is the same in a stronger colour.
QPixmap ActionIcon(bool drive, bool hover) {
  // The transparent fill lets the page show around the shapes. The hover flag changes only fill
  // and arrow colours, never the geometry, so the normal and hover pictures line up exactly.
  QPixmap picture(kIconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(80, 80, 80), 1.5));
  if (drive) {
    painter.setBrush(hover ? QColor(150, 180, 230) : QColor(200, 205, 215));
    painter.drawRoundedRect(QRectF(6, 22, 36, 14), 3, 3);
    painter.setBrush(QColor(60, 200, 90));
    painter.drawEllipse(QPointF(36, 29), 2, 2);
  } else {
    painter.setBrush(hover ? QColor(250, 200, 80) : QColor(240, 210, 140));
    painter.drawRect(QRectF(6, 16, 36, 20));
    painter.drawRect(QRectF(6, 12, 14, 4));
  }
  // The arrow is drawn after the drive or folder so it lies on top: a shaft from y 18 up to y 3,
  // with its head ending at (18,9) and (30,9).
  painter.setPen(QPen(hover ? QColor(20, 110, 40) : QColor(40, 140, 60), 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(24, 18), QPointF(24, 3));
  painter.drawPolyline(QPolygonF({QPointF(18, 9), QPointF(24, 3), QPointF(30, 9)}));
  return picture;
}

// The summary lines are plain text and can be selected with the mouse, so figures can be copied.
// The translucent background lets the page gradient show through, and the text takes labelText.
QLabel* Line(const ShellColours& colours, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TranslucentBackground);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colours.labelText);
  label->setPalette(palette);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The caption is HTML-escaped before it goes into the anchor, so a character like & or < shows
// literally. The href is never followed: only linkActivated is connected. StrongFocus plus
// keyboard link access lets Tab reach the link and Enter activate it.
QLabel* Link(const QString& text, const ShellColours& colours, QWidget* parent) {
  auto* link = new QLabel(QString("<a href=\"#\" style=\"color:%1\">%2</a>").arg(colours.labelText.name(), text.toHtmlEscaped()),
                          parent);
  link->setTextFormat(Qt::RichText);
  link->setToolTip(text);
  link->setAccessibleName(text);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  link->setFocusPolicy(Qt::StrongFocus);
  return link;
}

}  // namespace

// The preview is added with stretch 1, so it takes all the spare height below the actions.
CTabOutput2::CTabOutput2(UiServices& services, QWidget* parent)
    : CTabPageBase(ColoursOf(services.project), parent), services_(services) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new CStaticBlock(Header("Abschliessende Aktionen"), colours(), this));
  layout->addWidget(MakeActions());
  layout->addWidget(new CStaticBlock(Header("Vorschau"), colours(), this));
  layout->addWidget(MakePreview(), 1);
}

// Columns 0 and 2 hold the icons, each spanning rows 0 to 2. Columns 1 and 3 hold a link over two
// figure lines, and row 3 puts the failure list across all four columns. The icon and the link of
// each action connect to the same slot, so either one starts it.
QWidget* CTabOutput2::MakeActions() {
  auto* frame = new CStaticFrame(colours(), this);
  auto* grid = new QGridLayout(frame);
  const QString uploadText = "FTP Upload auf den eigenen Webserver";
  const QString filesText = "Projektdateien anzeigen";
  uploadIcon_ = new CLinkStatic2(uploadText, frame);
  uploadIcon_->SetPictures(ActionIcon(true, false), ActionIcon(true, true));
  filesIcon_ = new CLinkStatic2(filesText, frame);
  filesIcon_->SetPictures(ActionIcon(false, false), ActionIcon(false, true));
  uploadLink_ = Link(uploadText, colours(), frame);
  filesLink_ = Link(filesText, colours(), frame);
  size_ = Line(colours(), frame);
  time_ = Line(colours(), frame);
  folder_ = Line(colours(), frame);
  count_ = Line(colours(), frame);
  failures_ = new ReportView(frame);
  failures_->setAccessibleName("Dateien mit Fehlern");
  failures_->setMaximumHeight(120);
  // The failure list starts hidden; RefreshSummary shows it only when the report has entries.
  failures_->hide();

  grid->addWidget(uploadIcon_, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(uploadLink_, 0, 1);
  grid->addWidget(size_, 1, 1);
  grid->addWidget(time_, 2, 1);
  grid->addWidget(filesIcon_, 0, 2, 3, 1, Qt::AlignTop);
  grid->addWidget(filesLink_, 0, 3);
  grid->addWidget(folder_, 1, 3);
  grid->addWidget(count_, 2, 3);
  grid->addWidget(failures_, 3, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  connect(uploadIcon_, &QAbstractButton::clicked, this, &CTabOutput2::OnUpload);
  connect(uploadLink_, &QLabel::linkActivated, this, &CTabOutput2::OnUpload);
  connect(filesIcon_, &QAbstractButton::clicked, this, &CTabOutput2::ShowProjectFiles);
  connect(filesLink_, &QLabel::linkActivated, this, &CTabOutput2::ShowProjectFiles);
  return frame;
}

// The band takes its height from the browser, which keeps its place below it.
QWidget* CTabOutput2::MakePreview() {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  warning_ = new QLabel(box);
  warning_->setTextFormat(Qt::PlainText);
  warning_->setFixedHeight(kWarningHeight);
  // Without autoFillBackground the label would not paint its Window colour, and the yellow band
  // would not appear.
  warning_->setAutoFillBackground(true);
  QPalette band = warning_->palette();
  band.setColor(QPalette::Window, QColor(255, 255, 192));
  band.setColor(QPalette::WindowText, Qt::black);
  warning_->setPalette(band);
  warning_->setContentsMargins(6, 0, 6, 0);
  warning_->hide();
  // The browser gets the same openWithDesktop service that ShowProjectFiles uses to open folders.
  browser_ = new CExplorer1(services_.openWithDesktop, box);
  browser_->setAccessibleName("Vorschau");
  browser_->setMinimumHeight(200);
  column->addWidget(warning_);
  column->addWidget(browser_, 1);
  return box;
}

// Setting up fills the figures and shows the placeholder. NewProject resets only the browser and
// leaves the summary lines as they were.
void CTabOutput2::SetUpPage() {
  RefreshSummary();
  ShowPlaceholderPage();
}

void CTabOutput2::NewProject() { ShowPlaceholderPage(); }

void CTabOutput2::ShowPlaceholderPage() { browser_->Navigate(services_.project.InformationPagePath(0)); }

void CTabOutput2::RefreshSummary() {
  const CProject& project = services_.project;
  // The four lines come from the project's totalBytes, fileCount and projectName, and each passes
  // through DisplayText before it is shown.
  const OutputSummary summary = SummarizeOutputFigures(project.totalBytes, project.fileCount, project.settings.projectName);
  size_->setText(DisplayText(summary.sizeLine));
  time_->setText(DisplayText(summary.timeLine));
  folder_->setText(DisplayText(summary.folderLine));
  count_->setText(DisplayText(summary.countLine));
  failures_->ShowReport(project.report);
  // An empty report leaves zero top-level items, which hides the list instead of showing an empty
  // box.
  failures_->setVisible(failures_->topLevelItemCount() > 0);
}

void CTabOutput2::PointPreview(const std::string& path) { browser_->Navigate(path); }

void CTabOutput2::ShowWarning(const std::string& text) {
  warning_->setText(DisplayText(text));
  // An empty text hides the band, and any other text shows it.
  warning_->setVisible(!text.empty());
}

void CTabOutput2::OnUpload() {
  // The upload dialog is a local object run through services_.dialogs, so it lives only for this
  // call.
  CFtp dialog(services_, this);
  services_.dialogs.Run(dialog);
}

// The folder of the last run: renaming the project on the create page afterwards moves nothing.
void CTabOutput2::ShowProjectFiles() {
  const std::string& folder = services_.project.lastRunFolder;
  // Before any run, lastRunFolder is empty and nothing is opened.
  if (!folder.empty()) services_.openWithDesktop(folder);
}

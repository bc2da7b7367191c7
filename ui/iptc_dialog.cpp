// The IPTC/JPEG dialog: its form, the two caption check boxes and the defaults.
#include "ui/iptc_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/project.h"
#include "ui/page_form.h"
#include "ui/ui_services.h"

namespace {

// Copies the label's inherited font and changes only the weight, so a heading keeps the dialog's
// font family and size.
QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A sunken horizontal rule; the section helper gives it a full row of its own under each heading.
QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The object name is the handle by which the field can be looked up later, for example with
// findChild.
QLineEdit* Field(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  return field;
}

// The box's visible text is also its accessible name, so a screen reader announces the same words
// the user sees.
QCheckBox* Box(const QString& text, const QString& name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setAccessibleName(text);
  return box;
}

}  // namespace

// The widgets are built first, then placed, chained for Tab and connected; ShowTexts comes last
// because it reads and sets every widget made above.
CIPTCTags::CIPTCTags(UiServices& services, QWidget* parent) : QDialog(parent), services_(services) {
  setWindowTitle("IPTC/JPEG Bildbeschreibung bearbeiten");
  setObjectName("CIPTCTags");

  title_ = Field("iptcTitle", this);
  caption_ = Field("iptcCaption", this);
  captionFromImage_ = Box(QString::fromUtf8("IPTC Kommentar aus Programm übernehmen"), "iptcCaptionFromImage", this);
  author_ = Field("iptcAuthor", this);
  copyright_ = Field("iptcCopyright", this);
  jpegComment_ = Field("jpegComment", this);
  jpegCommentFromImage_ = Box(QString::fromUtf8("JPEG Kommentar aus Programm übernehmen"), "jpegCommentFromImage", this);
  saveDefaults_ = new QPushButton("Als Standard speichern", this);
  saveDefaults_->setObjectName("saveDefaults");
  apply_ = new QPushButton(QString::fromUtf8("Übernehmen"), this);
  apply_->setObjectName("apply");
  apply_->setDefault(true);
  cancel_ = new QPushButton("Abbrechen", this);
  cancel_->setObjectName("cancel");
  saved_ = new QLabel(this);
  saved_->setObjectName("savedNote");
  saved_->setWordWrap(true);

  // Both lambdas capture `row` by reference, and every call that takes a row advances it, so the
  // order of the calls below is the order of the rows on screen.
  auto* grid = new QGridLayout(this);
  int row = 0;
  // A section spans both columns over three rows: heading, rule and a wrapped note. Starting at
  // row 0 it fills rows 0 to 2 and leaves `row` at 3.
  auto section = [&](const char* heading, const char* note) {
    grid->addWidget(Heading(QString::fromUtf8(heading), this), row++, 0, 1, 2);
    grid->addWidget(Line(this), row++, 0, 1, 2);
    auto* text = new QLabel(QString::fromUtf8(note), this);
    text->setWordWrap(true);
    grid->addWidget(text, row++, 0, 1, 2);
  };
  // One row: the label, which page_form::Label receives together with its control, in column 0 and
  // the control in column 1.
  auto field = [&](const char* label, QWidget* control) {
    grid->addWidget(page_form::Label(QString::fromUtf8(label), control, this), row, 0);
    grid->addWidget(control, row++, 1);
  };
  section("IPTC Bildbeschreibung",
          "Der IPTC-NAA-Standard dient zur Speicherung von Textinformationen zu Bildinhalten in Bilddateien.");
  field("Titel", title_);
  field("Kommentar", caption_);
  caption_->setAccessibleName("IPTC Kommentar");
  // The check box takes column 1 of its own row, directly under the comment field it governs.
  grid->addWidget(captionFromImage_, row++, 1);
  field("Autor", author_);
  field("Coypright", copyright_);
  // An empty row at least 8 pixels high separates the IPTC section from the JPEG section.
  grid->setRowMinimumHeight(row++, 8);
  section("JPEG Bildbeschreibung",
          "Das JPEG Bildformat erlaubt ebenfalls die Speicherung eines Kommentars in den Bilddateien.");
  field("Kommentar", jpegComment_);
  jpegComment_->setAccessibleName("JPEG Kommentar");
  grid->addWidget(jpegCommentFromImage_, row++, 1);
  // The note that OnSaveDefaults fills spans both columns above the buttons; it starts empty.
  grid->addWidget(saved_, row++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveDefaults_);
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, row++, 0, 1, 2);
  // Column 1 takes all extra width, so the fields grow while the labels stay narrow; the stretch
  // on the row after the last one keeps the rows packed at the top when the dialog grows taller.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  setMinimumWidth(520);
  page_form::ChainTabOrder({title_, caption_, captionFromImage_, author_, copyright_, jpegComment_,
                            jpegCommentFromImage_, saveDefaults_, apply_, cancel_});

  // `clicked` is emitted only by user action, not by setChecked, so the setChecked calls inside
  // ShowTexts do not re-enter ToggleImageCaption.
  connect(captionFromImage_, &QCheckBox::clicked, this, [this] { ToggleImageCaption(captionFromImage_); });
  connect(jpegCommentFromImage_, &QCheckBox::clicked, this, [this] { ToggleImageCaption(jpegCommentFromImage_); });
  connect(saveDefaults_, &QPushButton::clicked, this, &CIPTCTags::OnSaveDefaults);
  connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  ShowTexts(services_.project.CurrentMetadataTexts());
}

// Each field's text passes through SingleLineText; the braced list fills MetadataTexts in the
// order its members are declared, so it must keep that struct's order.
MetadataTexts CIPTCTags::Texts() const {
  const auto text = [](const QLineEdit* field) { return SingleLineText(field->text().toStdString()); };
  return {text(title_), text(caption_), text(author_), text(copyright_), text(jpegComment_)};
}

// The check boxes and the enabled state of the two comment fields are derived from the texts
// themselves through TakesImageCaption: a text that takes the image caption ticks its box and
// greys out its field.
void CIPTCTags::ShowTexts(const MetadataTexts& texts) {
  page_form::ShowText(title_, texts.title);
  page_form::ShowText(caption_, texts.caption);
  page_form::ShowText(author_, texts.author);
  page_form::ShowText(copyright_, texts.copyright);
  page_form::ShowText(jpegComment_, texts.jpegComment);
  captionFromImage_->setChecked(TakesImageCaption(texts.caption));
  caption_->setEnabled(!TakesImageCaption(texts.caption));
  jpegCommentFromImage_->setChecked(TakesImageCaption(texts.jpegComment));
  jpegComment_->setEnabled(!TakesImageCaption(texts.jpegComment));
}

// Every field is read back first, so unsaved edits in the other fields survive; UseImageCaption
// then changes only the text that belongs to the clicked box, following its new check state.
// Showing the texts again updates that box and its field's enabled state.
void CIPTCTags::ToggleImageCaption(QCheckBox* box) {
  MetadataTexts texts = Texts();
  UseImageCaption(box == captionFromImage_ ? texts.caption : texts.jpegComment, box->isChecked());
  ShowTexts(texts);
}

void CIPTCTags::OnSaveDefaults() {
  const CProject& project = services_.project;
  if (project.SaveMetadataDefaults(Texts())) {
    saved_->setText("Als Standard gespeichert.");
    return;
  }
  // On failure the note names the project's ini path, so the user sees where saving was tried.
  saved_->setText(QString::fromUtf8("Speichern nicht möglich: ") + QString::fromStdString(project.iniPath));
}

QString CIPTCTags::savedNote() const { return saved_->text(); }

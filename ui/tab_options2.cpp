// The project settings page: five sections, the exchange with the project's
// values and the commands of its check boxes and buttons.
#include "ui/tab_options2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "model/project.h"
#include "ui/color_preview.h"
#include "ui/numeric_edit.h"
#include "ui/page_form.h"
#include "ui/sel_template_dialog.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

using page_form::Label;
using page_form::Text;

namespace {

// Indexed like captions_: box i switches kCaptionOptions[i], matching the order of the boxes table
// in MakeCaptionSection.
constexpr CaptionOption kCaptionOptions[] = {CaptionOption::Iptc, CaptionOption::JpegComment, CaptionOption::Exif,
                                             CaptionOption::FileName};

// The rows' labels and object names, in the order of kStyleRowFields.
struct StyleRowInfo {
  const char* label;
  const char* valueName;
};
// Six rows, whose index is the StyleRow value and the index into kStyleRowFields; the
// StyleRow::Font row gets an editable combo box instead of a line edit.
constexpr StyleRowInfo kStyleRows[] = {
    {"Hintergrundfarbe", "backgroundColor"}, {"Vordergrundfarbe", "borderColor"}, {"Schriftart", "fontFace"},
    {"Schriftfarbe", "textColor"},           {"Link Color", "linkColor"},         {"Textgrösse", "textSize"},
};

// The small picture of every colour "Auswählen" button: four colour fields.
QIcon PaletteIcon() {
  // A transparent 16x16 pixmap with four 7-pixel squares in two rows, framed by a grey outline.
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.fillRect(QRect(1, 1, 7, 7), QColor(220, 50, 40));
  painter.fillRect(QRect(8, 1, 7, 7), QColor(250, 200, 30));
  painter.fillRect(QRect(1, 8, 7, 7), QColor(40, 110, 210));
  painter.fillRect(QRect(8, 8, 7, 7), QColor(60, 170, 80));
  painter.setPen(QColor(60, 60, 60));
  painter.drawRect(QRect(1, 1, 13, 13));
  return QIcon(picture);
}

// The leading spaces set the visible text off from the box; the accessible name uses the text
// without them.
QCheckBox* Box(const char* text, const QString& name, QWidget* parent) {
  auto* box = new QCheckBox(QStringLiteral("   ") + QString::fromUtf8(text), parent);
  box->setObjectName(name);
  box->setAccessibleName(QString::fromUtf8(text));
  return box;
}

bool IsChecked(const QCheckBox* box) { return box->isChecked(); }

}  // namespace

// The sections are built before the connections below, which read the pointers, numeric_ and
// style_ that the Make functions fill. Three sections sit on the left and two on the right, with
// equal width.
CTabOptions2::CTabOptions2(UiServices& services, const ShellColours& colours, QWidget* parent)
    : CTabPageBase(colours, parent), services_(services) {
  auto* left = new QVBoxLayout;
  left->addWidget(MakeProjectSection());
  left->addWidget(MakeCaptionSection());
  left->addWidget(MakeScriptSection(), 1);
  auto* right = new QVBoxLayout;
  right->addWidget(MakeTableSection());
  right->addWidget(MakeStyleSection(), 1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* page = new QVBoxLayout(this);
  page->addLayout(columns, 1);
  emptyNote_ = new page_form::EmptyFieldNote(numeric_, this);
  page->addWidget(emptyNote_);
  page_form::ChainTabOrder(readingOrder_);

  for (NumericEdit* field : numeric_) connect(field, &NumericEdit::valueEdited, this, &CTabOptions2::ReadControls);
  // Caption boxes go through OnCaptionClicked rather than ReadControls, so SwitchCaptionOption
  // applies the click and ShowValues then redisplays all four boxes from the values.
  for (int option = 0; option < 4; ++option) {
    connect(captions_[option], &QCheckBox::clicked, this, [this, option] { OnCaptionClicked(option); });
  }
  for (QCheckBox* box : {fadeEffect_, noJavaScript_}) connect(box, &QCheckBox::clicked, this, &CTabOptions2::ReadControls);
  connect(chooseOwnPage_, &QPushButton::clicked, this, &CTabOptions2::OnChooseOwnPage);
  // A null pointer means the row lacks that control. The font row has no line edit, only colour
  // rows have a choose button, and every row but the font has a Standard button.
  for (int index = 0; index < 6; ++index) {
    const auto row = static_cast<StyleRow>(index);
    const StyleRowControls& controls = style_[static_cast<std::size_t>(index)];
    if (controls.edit) {
      // ShowValues does not run while the user types, so the preview is updated here at each
      // keystroke, using the text just read.
      connect(controls.edit, &QLineEdit::textEdited, this, [this, index] {
        ReadControls();
        const StyleRowControls& edited = style_[static_cast<std::size_t>(index)];
        if (edited.preview) edited.preview->SetColor(edited.edit->text().toStdString());
      });
    }
    if (controls.choose) connect(controls.choose, &QPushButton::clicked, this, [this, row] { OnChooseColour(row); });
    if (controls.standard) connect(controls.standard, &QPushButton::clicked, this, [this, row] { OnStandard(row); });
  }
  // editTextChanged fires on typing, on choosing a list entry and when ShowFontFace sets the text.
  // The last case is muted because fontFace_ is in readingOrder_, which ShowValues blocks.
  connect(fontFace_, &QComboBox::editTextChanged, this, &CTabOptions2::ReadControls);
  ShowValues();
}

// Places the label, edit and range note in columns 0 to 2. It adds the edit to readingOrder_ and
// numeric_, so the field joins the tab chain, ReadControls and the empty-field check.
NumericEdit* CTabOptions2::AddNumericRow(QGridLayout* grid, int line, NumericField field, const char* label,
                                         const char* note) {
  auto* edit = new NumericEdit(field, this);
  edit->setMaximumWidth(80);
  grid->addWidget(Label(QString::fromUtf8(label), edit, this), line, 0);
  grid->addWidget(edit, line, 1);
  grid->addWidget(page_form::Note(QString::fromUtf8(note), edit, this), line, 2);
  readingOrder_ << edit;
  numeric_ << edit;
  return edit;
}

QWidget* CTabOptions2::MakeProjectSection() {
  auto* grid = new QGridLayout;
  columns_ = AddNumericRow(grid, 0, NumericField::columns, "Spaltenanzahl", "[1..100] - Anzahl der Bilder pro Zeile");
  rows_ = AddNumericRow(grid, 1, NumericField::rows, "Zeilenanzahl", "[0..100] - Anzahl der Zeilen pro Seite (0 = max)");
  auto* hint = new QLabel(QString::fromUtf8(
                              "Zur Integration der Grafiken in eine vorhandene Webseite wählen Sie diese hier aus ..."),
                          this);
  hint->setWordWrap(true);
  grid->addWidget(hint, 2, 0, 1, 3);
  ownPage_ = new QLineEdit(this);
  ownPage_->setObjectName("ownPage");
  // The path changes only through OnChooseOwnPage's dialog, which is why ReadControls does not
  // read it.
  ownPage_->setReadOnly(true);
  chooseOwnPage_ = page_form::Button(QString::fromUtf8("Auswählen"), "chooseOwnPage",
                                     style()->standardIcon(QStyle::SP_DialogOpenButton), this);
  chooseOwnPage_->setAccessibleName(QString::fromUtf8("Webseite auswählen"));
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(ownPage_, 1);
  pageRow->addWidget(chooseOwnPage_);
  grid->addWidget(Label("Webseite", ownPage_, this), 3, 0);
  grid->addLayout(pageRow, 3, 1, 1, 2);
  grid->setColumnStretch(2, 1);
  readingOrder_ << ownPage_ << chooseOwnPage_;
  return page_form::Section("Projekteinstellungen", grid, colours(), this);
}

QWidget* CTabOptions2::MakeCaptionSection() {
  auto* column = new QVBoxLayout;
  const struct {
    const char* text;
    const char* name;
  } boxes[] = {{"Kommentar aus IPTC Image Caption importieren", "captionFromIptc"},
               {"Kommentar aus JPEG Image Comments importieren", "captionFromJpegComment"},
               {"Kommentar aus EXIF Image Description importieren", "captionFromExif"},
               {"Dateiname als Bildkommentar verwenden", "captionFromFileName"}};
  // The boxes are filled in the order that kCaptionOptions, ShowValues and ReadControls use.
  for (std::size_t index = 0; index < 4; ++index) {
    captions_[index] = Box(boxes[index].text, boxes[index].name, this);
    column->addWidget(captions_[index]);
    readingOrder_ << captions_[index];
  }
  return page_form::Section("Bildkommentar", column, colours(), this);
}

QWidget* CTabOptions2::MakeScriptSection() {
  auto* grid = new QGridLayout;
  fadeEffect_ = Box("Überblendeffekt benutzen / Bilder werden sanft ineinandergeblendet", "fadeEffect", this);
  grid->addWidget(fadeEffect_, 0, 0, 1, 3);
  readingOrder_ << fadeEffect_;
  slideDuration_ = AddNumericRow(grid, 1, NumericField::slideDuration, "Dauer der Bildeinblendung",
                                 "Millisekunden [1000...120000]");
  noJavaScript_ = Box("Kein Javascript benutzen", "noJavaScript", this);
  grid->addWidget(noJavaScript_, 2, 0, 1, 3);
  readingOrder_ << noJavaScript_;
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);
  return page_form::Section("Javaskript Optionen", grid, colours(), this);
}

QWidget* CTabOptions2::MakeTableSection() {
  auto* grid = new QGridLayout;
  tableWidth_ = AddNumericRow(grid, 0, NumericField::tableWidth, "Tabellenbreite", "[0..10000] Pixel (0 = max)");
  tableBorder_ = AddNumericRow(grid, 1, NumericField::tableBorder, "Tabellenrand", "[0..10] - Breite in Pixel");
  cellSpacing_ = AddNumericRow(grid, 2, NumericField::cellSpacing, "Zellenabstand", "[0..100] - Abstand in Pixel");
  cellPadding_ = AddNumericRow(grid, 3, NumericField::cellPadding, "Textabstand", "[0..100] - Abstand in Pixel");
  grid->setColumnStretch(2, 1);
  return page_form::Section("Tabelle", grid, colours(), this);
}

QWidget* CTabOptions2::MakeStyleSection() {
  auto* grid = new QGridLayout;
  const QIcon palette = PaletteIcon();
  const QIcon reset = style()->standardIcon(QStyle::SP_BrowserReload);
  for (int index = 0; index < 6; ++index) {
    const StyleRowInfo& info = kStyleRows[index];
    StyleRowControls& row = style_[static_cast<std::size_t>(index)];
    const QString name = info.valueName;
    const QString label = QString::fromUtf8(info.label);
    QWidget* field = nullptr;
    if (index == static_cast<int>(StyleRow::Font)) {
      fontFace_ = new QComboBox(this);
      fontFace_->setObjectName(name);
      fontFace_->setEditable(true);
      fontFace_->setInsertPolicy(QComboBox::NoInsert);
      fontFace_->setCompleter(nullptr);  // typing "Times" must stay "Times"
      fontFace_->lineEdit()->setAccessibleName(label);
      for (std::string_view face : kFontFaces) fontFace_->addItem(Text(face));
      field = fontFace_;
      grid->addWidget(fontFace_, index, 1, 1, 4);
    } else {
      row.edit = new QLineEdit(this);
      row.edit->setObjectName(name);
      field = row.edit;
      grid->addWidget(row.edit, index, 1);
    }
    grid->addWidget(Label(label, field, this), index, 0);
    readingOrder_ << field;
    // Only rows that kStyleRowFields marks as colours get a preview and a choose button.
    if (kStyleRowFields[static_cast<std::size_t>(index)].colour) {
      row.preview = new CStaticColorPreview(colours(), this);
      row.preview->setObjectName(name + "Preview");
      row.preview->setAccessibleName(label + " Vorschau");
      row.preview->setMinimumSize(24, 20);
      grid->addWidget(row.preview, index, 2);
      row.choose = page_form::Button(QString::fromUtf8("Auswählen"), name + "Choose", palette, this);
      row.choose->setAccessibleName(label + QString::fromUtf8(" auswählen"));
      grid->addWidget(row.choose, index, 3);
      readingOrder_ << row.choose;
    }
    if (index != static_cast<int>(StyleRow::Font)) {
      row.standard = page_form::Button("Standard", name + "Standard", reset, this);
      row.standard->setAccessibleName(label + " Standard");
      grid->addWidget(row.standard, index, 4);
      readingOrder_ << row.standard;
    }
  }
  grid->setColumnStretch(1, 1);
  // Row 6, below the six style rows, takes the spare height.
  grid->setRowStretch(6, 1);
  return page_form::Section("Farben und Schriftarten", grid, colours(), this);
}

// The value is reached through the row's pointer to member, so callers read and write
// projectSettings directly.
std::string& CTabOptions2::StyleValue(StyleRow row) {
  return services_.project.projectSettings.*StyleRowFieldOf(row).value;
}

// The match ignores case and then shows the list's own spelling: if the list holds Arial, a stored
// arial selects that entry. With no match the index is set to -1 and the raw text is put in the
// edit, so an unknown face stays visible.
void CTabOptions2::ShowFontFace(const std::string& value) {
  const QString text = QString::fromStdString(value);
  for (int index = 0; index < fontFace_->count(); ++index) {
    if (fontFace_->itemText(index).compare(text, Qt::CaseInsensitive) != 0) continue;
    fontFace_->setCurrentIndex(index);
    return;
  }
  fontFace_->setCurrentIndex(-1);
  fontFace_->setEditText(text);
}

void CTabOptions2::ShowValues() {
  const ProjectSettingsValues& values = services_.project.projectSettings;
  const bool templateChosen = IsRunnableProjectType(services_.project.projectType);
  // Every control in readingOrder_ plus every preview is blocked. The blockers live in the vector
  // until the function returns, so none of the updates below emits a signal.
  QList<QWidget*> blocked = readingOrder_;
  for (const StyleRowControls& row : style_) {
    if (row.preview) blocked << row.preview;
  }
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QWidget* widget : blocked) blockers.push_back(std::make_unique<QSignalBlocker>(widget));

  // Columns and rows share columnsRowsEnabled, and the slide duration shares
  // slideshowOptionsEnabled with fadeEffect_.
  const struct {
    NumericEdit* edit;
    std::int32_t value;
    bool enabled;
  } numbers[] = {{columns_, values.columns, values.columnsRowsEnabled},
                 {rows_, values.rows, values.columnsRowsEnabled},
                 {slideDuration_, values.slideDuration, values.slideshowOptionsEnabled},
                 {tableWidth_, values.tableWidth, values.tableWidthEnabled},
                 {tableBorder_, values.tableBorder, values.tableBorderEnabled},
                 {cellSpacing_, values.cellSpacing, values.cellSpacingEnabled},
                 {cellPadding_, values.cellPadding, values.cellPaddingEnabled}};
  for (const auto& number : numbers) {
    number.edit->ShowValue(number.value);
    page_form::Lock(number.edit, number.enabled, templateChosen);
  }
  page_form::ShowText(ownPage_, values.ownPage);
  ownPage_->setToolTip(ownPage_->text());
  // Only the choose button is locked; the read-only path field is shown as it is.
  page_form::Lock(chooseOwnPage_, values.ownPageEnabled, templateChosen);
  const bool captions[] = {values.captionFromIptc, values.captionFromJpegComment, values.captionFromExif,
                           values.captionFromFileName};
  for (std::size_t index = 0; index < 4; ++index) captions_[index]->setChecked(captions[index]);
  fadeEffect_->setChecked(values.fadeEffect);
  page_form::Lock(fadeEffect_, values.slideshowOptionsEnabled, templateChosen);
  noJavaScript_->setChecked(values.noJavaScript);
  page_form::Lock(noJavaScript_, values.noJavaScriptEnabled, templateChosen);

  for (int index = 0; index < 6; ++index) {
    const StyleRowControls& row = style_[static_cast<std::size_t>(index)];
    const StyleRowField& field = kStyleRowFields[static_cast<std::size_t>(index)];
    const std::string& value = values.*field.value;
    if (row.edit) page_form::ShowText(row.edit, value);
    if (row.preview) row.preview->SetColor(value);
    // A row's edit, choose and Standard controls share the row's enabled flag; controls the row
    // lacks are null and skipped.
    for (QWidget* control : {static_cast<QWidget*>(row.edit), static_cast<QWidget*>(row.choose),
                             static_cast<QWidget*>(row.standard)}) {
      if (control) page_form::Lock(control, values.*field.enabled, templateChosen);
    }
  }
  // The font is shown after the loop because its row has no line edit.
  ShowFontFace(values.fontFace);
  page_form::Lock(fontFace_, values.fontFaceEnabled, templateChosen);
  emptyNote_->Refresh();
}

void CTabOptions2::ReadControls() {
  ProjectSettingsValues& values = services_.project.projectSettings;
  for (NumericEdit* field : numeric_) {
    if (const std::optional<std::int32_t> value = field->Value()) {
      FieldValue(services_.project.imageSettings, values, field->field()) = *value;
    }
  }
  values.captionFromIptc = IsChecked(captions_[0]);
  values.captionFromJpegComment = IsChecked(captions_[1]);
  values.captionFromExif = IsChecked(captions_[2]);
  values.captionFromFileName = IsChecked(captions_[3]);
  values.fadeEffect = IsChecked(fadeEffect_);
  values.noJavaScript = IsChecked(noJavaScript_);
  for (int index = 0; index < 6; ++index) {
    const StyleRowControls& row = style_[static_cast<std::size_t>(index)];
    // Only rows with a line edit are read here; the font row is read from the combo box below.
    if (row.edit) StyleValue(static_cast<StyleRow>(index)) = row.edit->text().toStdString();
  }
  // An editable combo's current text is its edit text, so a typed face that is not in the list is
  // stored as typed.
  values.fontFace = fontFace_->currentText().toStdString();
}

// Every user edit has already been read (ReadControls runs on each one), so a
// change the core made after the last ShowValues is never overwritten here.
bool CTabOptions2::TakeValues() { return page_form::CheckNoneEmpty(numeric_, services_, this); }

// The controls are read first. SwitchCaptionOption then gets the box's new state, and ShowValues
// redisplays the boxes from the values it leaves behind.
void CTabOptions2::OnCaptionClicked(int option) {
  ReadControls();
  SwitchCaptionOption(services_.project.projectSettings, kCaptionOptions[option],
                      captions_[static_cast<std::size_t>(option)]->isChecked());
  ShowValues();
}

void CTabOptions2::OnChooseColour(StyleRow row) {
  ReadControls();
  // A reference into projectSettings, so assigning it below changes the project directly.
  std::string& value = StyleValue(row);
  const PageColour start = ColourFromText(value);
  // The dialog starts from the stored colour as ColourFromText parses it; a cancelled dialog
  // leaves the value unchanged.
  const std::optional<QColor> chosen = services_.dialogs.Colour(this, QColor(start.red, start.green, start.blue));
  if (!chosen) return;
  value = ColourText({static_cast<std::uint8_t>(chosen->red()), static_cast<std::uint8_t>(chosen->green()),
                      static_cast<std::uint8_t>(chosen->blue())});
  ShowValues();
}

void CTabOptions2::OnStandard(StyleRow row) {
  ReadControls();
  const CProject& project = services_.project;
  // The standard value is read from the template file of the current project type, using the row's
  // key.
  StyleValue(row) = StandardValue(project.TemplateFilePath(project.projectType), StyleRowFieldOf(row).key);
  ShowValues();
}

void CTabOptions2::OnChooseOwnPage() {
  ReadControls();
  CSelTemplate dialog(services_, this);
  // Nothing here writes ownPage. After an accepted dialog, ShowValues redisplays the project's
  // values so any change the dialog made appears; on cancel the page is left as it is.
  if (services_.dialogs.Run(dialog) != QDialog::Accepted) return;
  ShowValues();
}

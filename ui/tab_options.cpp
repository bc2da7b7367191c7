// The image settings page: its three sections, the exchange with the
// project's values and the commands of its lists and buttons.
#include "ui/tab_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolTip>

#include "model/project.h"
#include "ui/iptc_dialog.h"
#include "ui/numeric_edit.h"
#include "ui/page_form.h"
#include "ui/size_rules_picture.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

using page_form::Label;
using page_form::Text;

namespace {

// These two tables are indexed in step with rows_: index 0 is row A, with the controls named
// "presetA" and "prefixA". The loops of three in the constructor and in ShowValues rely on exactly
// these three entries.
constexpr SizeRow kRows[] = {SizeRow::A, SizeRow::B, SizeRow::C};
constexpr const char* kRowNames[] = {"A", "B", "C"};

// The file dialog's filters, in the order and with the names the page offers
// them; a camera raw file makes no watermark.
const char* const kWatermarkFilter =
    "All Image Formats (*.jpg *.jpeg *.jif *.jpe *.gif *.bmp *.png *.tif *.tiff *.psd *.heic *.heif *.hif *.avif "
    "*.webp);;"
    "JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe) (*.jpg *.jpeg *.jif *.jpe);;"
    "Graphics Interchange Format (*.gif) (*.gif);;"
    "Windows Bitmap (*.bmp) (*.bmp);;"
    "Portable Network Graphics (*.png) (*.png);;"
    "Tagged Image File Format (*.tif,*.tiff) (*.tif *.tiff);;"
    "Adobe Photoshop (*.psd) (*.psd);;"
    "High Efficiency Image File Format (*.heic,*.heif,*.hif) (*.heic *.heif *.hif);;"
    "AV1 Image File Format (*.avif) (*.avif);;"
    "WebP Image Format (*.webp) (*.webp)";

// Items are added in the span's order, so a combo index equals the index into entries; ShowValues
// and ReadControls pass these indexes straight to and from the values.
QComboBox* List(std::span<const std::string_view> entries, const QString& name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  for (std::string_view entry : entries) list->addItem(Text(entry));
  return list;
}

QLineEdit* TextField(const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  return field;
}

}  // namespace

// The sections must be built before the connections below, because those loops read numeric_,
// rows_ and the control pointers that the Make functions fill. EmptyFieldNote gets numeric_ once
// it holds all ten numeric fields (six sizes, four watermark values). ChainTabOrder follows
// readingOrder_, which the Make functions append to in layout order.
CTabOptions::CTabOptions(UiServices& services, const ShellColours& colours, QWidget* parent)
    : CTabPageBase(colours, parent), services_(services) {
  auto* left = MakeSizeSection();
  auto* right = new QVBoxLayout;
  right->addWidget(MakeFormatSection());
  right->addWidget(MakeWatermarkSection(), 1);

  auto* columns = new QHBoxLayout;
  columns->addWidget(left, 5);
  columns->addLayout(right, 6);
  auto* page = new QVBoxLayout(this);
  page->addLayout(columns, 1);
  emptyNote_ = new page_form::EmptyFieldNote(numeric_, this);
  page->addWidget(emptyNote_);
  page_form::ChainTabOrder(readingOrder_);

  // Every user edit writes straight into the project through ReadControls, so the project always
  // holds what the page shows; TakeValues relies on this.
  for (NumericEdit* field : numeric_) connect(field, &NumericEdit::valueEdited, this, &CTabOptions::ReadControls);
  for (const auto& row : rows_) connect(row.prefix, &QLineEdit::textEdited, this, &CTabOptions::ReadControls);
  connect(storageFolder_, &QLineEdit::textEdited, this, &CTabOptions::ReadControls);
  connect(keepNames_, &QCheckBox::clicked, this, &CTabOptions::ReadControls);
  // activated fires only on a user choice, not on setCurrentIndex, so ShowValues setting these
  // lists cannot start a read.
  for (QComboBox* list : {filter_, format_, position_}) {
    connect(list, &QComboBox::activated, this, &CTabOptions::ReadControls);
  }
  // Each preset list captures its row number, so OnPresetChosen knows which of A, B or C to
  // change.
  for (int row = 0; row < 3; ++row) {
    connect(rows_[row].presets, &QComboBox::activated, this, [this, row](int index) { OnPresetChosen(row, index); });
  }
  // valueChanged also fires on setValue, which is why ShowValues blocks quality_. While the user
  // drags, it fires at every step, so the stored value and the tip follow the handle.
  connect(quality_, &QSlider::valueChanged, this, [this](int value) {
    ReadControls();
    ShowQualityTip(value);
  });
  connect(metadata_, &QPushButton::clicked, this, &CTabOptions::OnEditMetadataTexts);
  connect(chooseWatermark_, &QPushButton::clicked, this, &CTabOptions::OnChooseWatermark);
  connect(clearWatermark_, &QPushButton::clicked, this, &CTabOptions::OnClearWatermark);
  ShowValues();
}

// Grid columns: 0 label, 1 preset list, 2 width, 3 "x", 4 height, 5 "-", 6 prefix. Row 0 holds the
// headings, so size row index sits on grid row index+1.
QWidget* CTabOptions::MakeSizeSection() {
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Breite: (*)", this), 0, 2);
  grid->addWidget(new QLabel(QString::fromUtf8("Höhe: (*)"), this), 0, 4);
  grid->addWidget(new QLabel("Datei-Prefix", this), 0, 6);
  for (int index = 0; index < 3; ++index) {
    const QString name = kRowNames[index];
    SizeRowControls& row = rows_[static_cast<std::size_t>(index)];
    row.presets = List(SizePresets(kRows[index]), "preset" + name, this);
    row.presets->setEditable(false);
    row.presets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The nested conditional maps 0, 1 and 2 to the A, B and C fields. Each NumericEdit carries
    // its field, so ReadControls can write it back through FieldValue without knowing its row.
    row.width = new NumericEdit(index == 0 ? NumericField::widthA : index == 1 ? NumericField::widthB : NumericField::widthC, this);
    row.height = new NumericEdit(index == 0 ? NumericField::heightA : index == 1 ? NumericField::heightB : NumericField::heightC, this);
    row.prefix = TextField("prefix" + name, this);
    row.width->setAccessibleName("Bild " + name + " Breite");
    row.height->setAccessibleName(QString::fromUtf8("Bild %1 Höhe").arg(name));
    row.prefix->setAccessibleName("Bild " + name + " Datei-Prefix");
    // The casts give both pointers one type so they fit a single initializer list.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(row.width), static_cast<QLineEdit*>(row.height)}) {
      edit->setMinimumWidth(48);
      edit->setMaximumWidth(72);
    }
    grid->addWidget(Label("Bild " + name, row.presets, this), index + 1, 0);
    grid->addWidget(row.presets, index + 1, 1);
    grid->addWidget(row.width, index + 1, 2);
    grid->addWidget(new QLabel("x", this), index + 1, 3);
    grid->addWidget(row.height, index + 1, 4);
    grid->addWidget(new QLabel("-", this), index + 1, 5);
    grid->addWidget(row.prefix, index + 1, 6);
    // Appending row by row makes the tab order run presets, width, height, prefix for A, then B,
    // then C.
    readingOrder_ << row.presets << row.width << row.height << row.prefix;
    numeric_ << row.width << row.height;
  }
  // Only the prefix column stretches, so the spare width goes to the prefixes.
  grid->setColumnStretch(6, 1);

  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QString::fromUtf8("* Grössenverhältnis wird beibehalten"), this), 0, 0, 1, 2);
  storageFolder_ = TextField("storageFolder", this);
  form->addWidget(Label("Ablageordner", storageFolder_, this), 1, 0);
  form->addWidget(storageFolder_, 1, 1);
  filter_ = List(kFilterNames, "filterIndex", this);
  form->addWidget(Label("Algorithmus", filter_, this), 2, 0);
  form->addWidget(filter_, 2, 1);
  keepNames_ = new QCheckBox(QStringLiteral("Originalnamen behalten"), this);
  keepNames_->setObjectName("keepNames");
  keepNames_->setToolTip(QString::fromUtf8("Jede Bilddatei heißt wie ihre Quelle (IMG_4103.jpg statt gvra00012.jpg)"));
  form->addWidget(keepNames_, 3, 1);
  form->setColumnStretch(1, 1);
  readingOrder_ << storageFolder_ << filter_ << keepNames_;

  // Both labels start empty; ShowValues fills them each time it runs, so they follow a preset or
  // project type change.
  rulesText_ = new QLabel(this);
  rulesText_->setObjectName("sizeRulesText");
  rulesText_->setWordWrap(true);
  rulesText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  rulesPicture_ = new QLabel(this);
  rulesPicture_->setObjectName("sizeRulesPicture");
  rulesPicture_->setAccessibleName(QString::fromUtf8("Bildgrößen der gewählten Projektart"));
  auto* rules = new QHBoxLayout;
  rules->addWidget(rulesText_, 1);
  rules->addWidget(rulesPicture_, 0, Qt::AlignTop);

  auto* content = new QVBoxLayout;
  content->addLayout(grid);
  content->addSpacing(8);
  content->addLayout(form);
  content->addSpacing(12);
  content->addLayout(rules);
  content->addStretch(1);
  return page_form::Section(QString::fromUtf8("Bildgröße"), content, colours(), this);
}

QWidget* CTabOptions::MakeFormatSection() {
  auto* grid = new QGridLayout;
  format_ = List(kFormatNames, "formatIndex", this);
  grid->addWidget(Label("Bildformat", format_, this), 0, 0);
  grid->addWidget(format_, 0, 1);
  metadata_ = page_form::Button("IPTC/JPEG Bildbeschreibung bearbeiten", "editMetadataTexts",
                                style()->standardIcon(QStyle::SP_FileDialogDetailedView), this);
  grid->addWidget(metadata_, 1, 1, Qt::AlignLeft);
  quality_ = new QSlider(Qt::Horizontal, this);
  quality_->setObjectName("quality");
  // ShowQualityTip's position formula assumes exactly this 25..100 range.
  quality_->setRange(25, 100);
  quality_->setTickPosition(QSlider::NoTicks);
  grid->addWidget(Label(QString::fromUtf8("Bildqualität"), quality_, this), 2, 0);
  grid->addWidget(quality_, 2, 1);
  auto* marks = new QHBoxLayout;
  marks->addWidget(new QLabel("Schlecht", this), 1, Qt::AlignLeft);
  marks->addWidget(new QLabel("Gut", this), 1, Qt::AlignHCenter);
  marks->addWidget(new QLabel("Ausgezeichnet", this), 1, Qt::AlignRight);
  grid->addLayout(marks, 3, 1);
  grid->setColumnStretch(1, 1);
  readingOrder_ << format_ << metadata_ << quality_;
  return page_form::Section("Bildformat", grid, colours(), this);
}

QWidget* CTabOptions::MakeWatermarkSection() {
  auto* grid = new QGridLayout;
  watermarkFile_ = TextField("watermarkFile", this);
  // The path is read-only here; it changes only through the choose and clear buttons, which is why
  // ReadControls does not read it.
  watermarkFile_->setReadOnly(true);
  grid->addWidget(Label("Bilddatei", watermarkFile_, this), 0, 0);
  grid->addWidget(watermarkFile_, 0, 1, 1, 2);
  chooseWatermark_ = page_form::Button(QString::fromUtf8("Bilddatei auswählen"), "chooseWatermark",
                                       style()->standardIcon(QStyle::SP_DialogOpenButton), this);
  clearWatermark_ = page_form::Button(QString::fromUtf8("Auswahl löschen"), "clearWatermark",
                                      style()->standardIcon(QStyle::SP_DialogDiscardButton), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chooseWatermark_);
  buttons->addWidget(clearWatermark_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 1, 1, 2);
  position_ = List(kWatermarkPositions, "watermarkPosition", this);
  grid->addWidget(Label("Position", position_, this), 2, 0);
  grid->addWidget(position_, 2, 1);
  readingOrder_ << watermarkFile_ << chooseWatermark_ << clearWatermark_ << position_;

  // Each entry pairs a field with the member that must receive its edit, so the loop below sets
  // transparency_, watermarkSize_, offsetX_ and offsetY_, which ShowValues uses later.
  const struct {
    NumericField field;
    const char* label;
    const char* note;
    NumericEdit** edit;
  } rows[] = {
      {NumericField::watermarkTransparency, "Transparenz", "[1..255]", &transparency_},
      {NumericField::watermarkSize, "Grösse", "[1..100] - Grösse im Verhältnis zum Bild in %", &watermarkSize_},
      {NumericField::watermarkOffsetX, "Abstand X", "[0..200] - Horizontaler Abstand", &offsetX_},
      {NumericField::watermarkOffsetY, "Abstand Y", "[0..200] - Vertikaler Abstand", &offsetY_},
  };
  // Rows 0 to 2 hold the file, the buttons and the position, so the numeric rows take rows 3 to 6.
  // The row after them gets the stretch, which keeps these rows at the top.
  int line = 3;
  for (const auto& row : rows) {
    *row.edit = new NumericEdit(row.field, this);
    (*row.edit)->setMaximumWidth(72);
    grid->addWidget(Label(QString::fromUtf8(row.label), *row.edit, this), line, 0);
    grid->addWidget(*row.edit, line, 1);
    grid->addWidget(page_form::Note(QString::fromUtf8(row.note), *row.edit, this), line, 2);
    readingOrder_ << *row.edit;
    numeric_ << *row.edit;
    ++line;
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(line, 1);
  return page_form::Section("Wasserzeichen", grid, colours(), this);
}

// Every control is written under a QSignalBlocker, so the page's own updates cannot run
// ReadControls and write half-shown values back into the project.
void CTabOptions::ShowValues() {
  const ImageSettingsValues& values = services_.project.imageSettings;
  const bool templateChosen = IsRunnableProjectType(services_.project.projectType);
  for (int index = 0; index < 3; ++index) {
    const SizeRowControls& row = rows_[static_cast<std::size_t>(index)];
    // RowState supplies the row's preset index and which of its three controls are enabled.
    const SizeRowState& state = RowState(values, kRows[index]);
    const QSignalBlocker blockList(row.presets), blockWidth(row.width), blockHeight(row.height), blockPrefix(row.prefix);
    row.presets->setCurrentIndex(state.presetIndex);
    row.width->ShowValue(RowWidth(const_cast<ImageSettingsValues&>(values), kRows[index]));
    row.height->ShowValue(RowHeight(const_cast<ImageSettingsValues&>(values), kRows[index]));
    page_form::ShowText(row.prefix, index == 0 ? values.prefixA : index == 1 ? values.prefixB : values.prefixC);
    // Each lockable control gets its own enabled flag from the values together with
    // templateChosen.
    page_form::Lock(row.presets, state.listEnabled, templateChosen);
    page_form::Lock(row.width, state.widthEnabled, templateChosen);
    page_form::Lock(row.height, state.heightEnabled, templateChosen);
  }
  {
    const QSignalBlocker blockFolder(storageFolder_), blockFilter(filter_), blockFormat(format_),
        blockQuality(quality_), blockFile(watermarkFile_), blockPosition(position_), blockKeep(keepNames_);
    page_form::ShowText(storageFolder_, values.storageFolder);
    keepNames_->setChecked(values.keepNames);
    page_form::Lock(keepNames_, values.keepNamesEnabled, templateChosen);
    filter_->setCurrentIndex(values.filterIndex);
    format_->setCurrentIndex(values.formatIndex);
    page_form::Lock(format_, values.formatEnabled, templateChosen);
    quality_->setValue(values.quality);
    // The tooltip is set here as well as in ShowQualityTip, because the slider's valueChanged is
    // blocked above.
    quality_->setToolTip(QString::number(values.quality));
    page_form::ShowText(watermarkFile_, values.watermarkFile);
    // The tooltip repeats the full path, which the field may be too narrow to show.
    watermarkFile_->setToolTip(watermarkFile_->text());
    position_->setCurrentIndex(values.watermarkPosition);
  }
  const struct {
    NumericEdit* edit;
    std::int32_t value;
  } watermark[] = {{transparency_, values.watermarkTransparency},
                   {watermarkSize_, values.watermarkSize},
                   {offsetX_, values.watermarkOffsetX},
                   {offsetY_, values.watermarkOffsetY}};
  // The watermark fields are outside the block above, so each one gets its own blocker.
  for (const auto& field : watermark) {
    const QSignalBlocker block(field.edit);
    field.edit->ShowValue(field.value);
  }
  rulesText_->setText(Text(values.sizeRulesText));
  // The picture is drawn for the widget's device pixel ratio so it stays sharp on high-density
  // screens.
  rulesPicture_->setPixmap(SizeRulesPicture(values, devicePixelRatioF()));
  // Refreshed last, so the note judges the fields as they have just been filled.
  emptyNote_->Refresh();
}

// Every field into the values; an empty numeric field keeps its value's last number.
void CTabOptions::ReadControls() {
  ImageSettingsValues& values = services_.project.imageSettings;
  for (NumericEdit* field : numeric_) {
    if (const std::optional<std::int32_t> value = field->Value()) {
      // FieldValue picks the member that matches the field's id from the image and project
      // settings.
      FieldValue(values, services_.project.projectSettings, field->field()) = *value;
    }
  }
  values.prefixA = rows_[0].prefix->text().toStdString();
  values.prefixB = rows_[1].prefix->text().toStdString();
  values.prefixC = rows_[2].prefix->text().toStdString();
  values.storageFolder = storageFolder_->text().toStdString();
  values.keepNames = keepNames_->isChecked();
  // A list with no current item gives -1, and that number is stored as it is.
  values.filterIndex = filter_->currentIndex();
  values.formatIndex = format_->currentIndex();
  values.quality = quality_->value();
  values.watermarkPosition = position_->currentIndex();
}

// Every user edit has already been read (ReadControls runs on each one), so a
// change the core made after the last ShowValues is never overwritten here.
bool CTabOptions::TakeValues() { return page_form::CheckNoneEmpty(numeric_, services_, this); }

// Reading the controls first keeps any edits not yet stored. SelectSizePreset then changes the row
// in the values, and ShowValues redisplays everything, including the new sizes and locks. The
// other On* commands follow the same pattern: read, change, show.
void CTabOptions::OnPresetChosen(int row, int index) {
  ReadControls();
  SelectSizePreset(services_.project.imageSettings, kRows[row], index);
  ShowValues();
}

void CTabOptions::OnChooseWatermark() {
  ReadControls();
  const std::string& current = services_.project.imageSettings.watermarkFile;
  // The dialog opens at the current watermark path.
  const QStringList chosen = services_.dialogs.OpenFiles(this, QString::fromUtf8("Bilddatei auswählen"),
                                                         QString::fromStdString(current),
                                                         kWatermarkFilter, false);
  // An empty result means the dialog was cancelled, so nothing changes; otherwise only the first
  // chosen file is kept.
  if (chosen.isEmpty()) return;
  services_.project.imageSettings.watermarkFile = chosen.front().toStdString();
  ShowValues();
}

void CTabOptions::OnClearWatermark() {
  ReadControls();
  // An empty path means no watermark file is shown; ShowValues then empties the field and its
  // tooltip.
  services_.project.imageSettings.watermarkFile.clear();
  ShowValues();
}

void CTabOptions::OnEditMetadataTexts() {
  ReadControls();
  CIPTCTags dialog(services_, this);
  // Only an accepted dialog hands its texts to the project; a cancelled one leaves them as they
  // were.
  if (services_.dialogs.Run(dialog) != QDialog::Accepted) return;
  services_.project.SetMetadataTexts(dialog.Texts());
}

void CTabOptions::ShowQualityTip(int value) {
  quality_->setToolTip(QString::number(value));
  // The tooltip text is always updated, but the floating tip appears only while the handle is held
  // or the slider has keyboard focus.
  if (!quality_->isSliderDown() && !quality_->hasFocus()) return;
  // x = width*(value-25)/75 places the tip over the handle: 25 gives the left edge and 100 the
  // right. For example, width 300 and value 50 give x = 100. The tip sits one slider height above.
  QToolTip::showText(quality_->mapToGlobal(QPoint(quality_->width() * (value - 25) / 75, -quality_->height())),
                     QString::number(value), quality_);
}

// The own-template dialog: page path, control-set list and the page's checks.
#include "ui/sel_template_dialog.h"

#include <QBoxLayout>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include "model/project.h"
#include "pages/control_sets.h"
#include "pages/own_page_check.h"
#include "ui/bitmap_image.h"
#include "ui/list_box_st.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

// The role that carries each list entry's control-set number beside its text and picture;
// SelectSet searches by it and SetClicked reads it.
constexpr int kSetNumberRole = Qt::UserRole + 1;

const char* const kHelpText =
    "Die Grafiken können eine eigene Vorlage integriert werden. Die Webseite muss dazu an der "
    "gewünschten Position den Platzhalter ##GALVORA## enthalten. Bitte fügen Sie diesen "
    "Platzhalter zuerst in die Webseite ein.\n\nDieser Platzhalter wird dann vom Galvora "
    "automatisch durch eine Tabelle mit den Grafiken ersetzt. Wählen Sie nun zuerst die "
    "vorbereitete Webseite aus und anschliessend das gewünschte Design für die Steuerelemente.";

// Bold heading indented by three blanks, like the section headers of the pages.
QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("   ") + text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// setAtOpening_ is read before the list selects anything, because SelectSet and SetClicked write
// the project's control set directly and reject() puts this value back.
CSelTemplate::CSelTemplate(UiServices& services, QWidget* parent)
    : QDialog(parent), services_(services), setAtOpening_(services.project.controlSet) {
  setWindowTitle(QStringLiteral("Eigene Vorlage"));
  setMinimumSize(700, 520);

  auto* help = new QLabel(QString::fromUtf8(kHelpText), this);
  help->setWordWrap(true);
  pathField_ = new QLineEdit(this);
  pathField_->setText(QString::fromStdString(services.project.projectSettings.ownPage));
  auto* browse = new QPushButton(QStringLiteral("Webseite auswählen"), this);
  setList_ = new CListBoxST(this);
  setList_->FitEntryWidthTo("Format: Graphics Interchange Format (*.gif)");
  sets_ = new QStandardItemModel(this);
  setList_->setModel(sets_);
  setList_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* ok = new QPushButton(QStringLiteral("Webseite und Steuerzeichen verwenden"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(pathField_, 1);
  pathRow->addWidget(browse);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(ok);
  buttonRow->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading(QStringLiteral("Webseite"), this));
  layout->addWidget(Separator(this));
  layout->addWidget(help);
  layout->addLayout(pathRow);
  layout->addWidget(Heading(QStringLiteral("Steuerelemente - gewünschte Vorlage zur Auswahl anklicken"), this));
  layout->addWidget(setList_, 1);
  layout->addLayout(buttonRow);

  // The sets are listed and the project's set selected before currentChanged is connected, so the
  // first selection does not go through SetClicked; SelectSet writes the project itself.
  AddControlSets();
  SelectSet(setAtOpening_);
  connect(setList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &CSelTemplate::SetClicked);
  connect(browse, &QPushButton::clicked, this, &CSelTemplate::Browse);
  // OK goes through the accept() override, which checks the page before the dialog closes.
  connect(ok, &QPushButton::clicked, this, &CSelTemplate::accept);
  connect(cancel, &QPushButton::clicked, this, &CSelTemplate::reject);
}

QString CSelTemplate::TemplatePath() const { return pathField_->text(); }

void CSelTemplate::AddControlSets() {
  // Each catalogue entry becomes a read-only row with its number in kSetNumberRole.
  for (const ControlSet& set : ReadControlSetCatalogue(services_.project.ctrlFolder)) {
    auto* entry = new QStandardItem(QString::fromStdString(set.text));
    entry->setEditable(false);
    entry->setData(set.number, kSetNumberRole);
    const Bitmap preview = LoadControlSetPreview(set);
    // A preview that does not load leaves the entry without a picture; the entry is still listed.
    if (preview) entry->setData(ToQImage(preview.get()), Qt::DecorationRole);
    sets_->appendRow(entry);
  }
}

// The set the project has, or the default when the list has no entry for it.
void CSelTemplate::SelectSet(std::int32_t number) {
  // Exact search from the first row for at most one entry with this number.
  const QModelIndexList found =
      sets_->match(sets_->index(0, 0), kSetNumberRole, number, 1, Qt::MatchExactly);
  // A set the list lacks falls back to the default: a project with an unlisted set gets
  // kDefaultControlSet and the default is selected; if the default is missing too, the recursion
  // stops because number then equals it, leaving nothing selected.
  if (found.isEmpty()) {
    services_.project.controlSet = kDefaultControlSet;
    if (number != kDefaultControlSet) SelectSet(kDefaultControlSet);
    return;
  }
  setList_->setCurrentIndex(found.front());
  services_.project.controlSet = number;
}

void CSelTemplate::SetClicked() {
  const QModelIndex current = setList_->currentIndex();
  // No current entry, as with an empty list, leaves the project's set unchanged.
  if (!current.isValid()) return;
  services_.project.controlSet = current.data(kSetNumberRole).toInt();
}

void CSelTemplate::Browse() {
  const QStringList chosen = services_.dialogs.OpenFiles(
      this, QStringLiteral("Webseite auswählen"), pathField_->text(),
      QStringLiteral("HTML Pages (*.html *.htm);;All Files (*)"), false);
  // An empty list means the user cancelled; the field keeps its path.
  if (chosen.isEmpty()) return;
  pathField_->setText(chosen.front());
}

void CSelTemplate::accept() {
  // The page is checked as the field holds it; on a problem the user is told why and the dialog
  // stays open.
  const OwnPageCheck check = CheckOwnPage(pathField_->text().toStdString());
  if (check.problem != OwnPageProblem::none) {
    services_.dialogs.Information(this, QString::fromUtf8(kOwnPageErrorCaption),
                                  QString::fromUtf8(OwnPageProblemText(check.problem)));
    return;
  }
  // The path the check returns is stored, not the field text; only this line writes the page, so
  // cancelling never changes it.
  services_.project.projectSettings.ownPage = check.path;
  QDialog::accept();
}

void CSelTemplate::reject() {
  // A clicked set was already written to the project; cancelling restores the one from opening.
  services_.project.controlSet = setAtOpening_;
  QDialog::reject();
}

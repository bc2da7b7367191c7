// The create page: project name and folders, the output list, the create command.
#include "ui/tab_create.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/output_images.h"
#include "model/project.h"
#include "platform/file_system.h"
#include "ui/busy_animation.h"
#include "ui/display_text.h"
#include "ui/output_list_model.h"
#include "ui/sel_template_dialog.h"
#include "ui/settings_takeover.h"
#include "ui/static_block.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

// The animation's preferred size; PlaceAnimation shrinks it to the list when the list is smaller.
constexpr QSize kAnimationSize{360, 180};

QString Header(const char* text) { return QStringLiteral("   ") + QString::fromUtf8(text); }

// The label goes in column 0 and the field in column 1; as buddy and through the accessible name,
// the label's text names the field for keyboard and screen reader users.
QLineEdit* Field(const QString& name, bool readOnly, QWidget* parent, QGridLayout* grid, int row) {
  auto* label = new QLabel(name, parent);
  auto* field = new QLineEdit(parent);
  field->setReadOnly(readOnly);
  label->setBuddy(field);
  field->setAccessibleName(name);
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  return field;
}

}  // namespace

CTabOutput::CTabOutput(UiServices& services, QWidget* parent)
    : CTabPageBase(ColoursOf(services.project), parent), services_(services) {
  rows_ = new OutputListModel(this);
  list_ = new QTableView(this);
  list_->setAccessibleName("Bildinformationen");
  list_->setModel(rows_);
  list_->setShowGrid(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  // Each row is one line of text plus 6 px.
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  list_->verticalHeader()->hide();
  // Column widths come from the engine's column table, one entry per column.
  for (std::size_t column = 0; column < engine::kOutputListColumns.size(); ++column) {
    list_->setColumnWidth(static_cast<int>(column), engine::kOutputListColumns[column].width);
  }
  planSummary_ = new QLabel(this);
  planSummary_->setAccessibleName("Geplante Änderungen");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new CStaticBlock(Header("Projektdaten erstellen"), colours(), this));
  layout->addWidget(MakeProjectData());
  layout->addWidget(new CStaticBlock(Header("Bildinformationen"), colours(), this));
  layout->addWidget(list_, 1);
  layout->addWidget(planSummary_);

  // The animation is a child of the page but not in the layout, so it floats over the list;
  // PlaceAnimation positions it on start and on every resize.
  animation_ = new BusyAnimation(this);
  animation_->resize(kAnimationSize);
}

QWidget* CTabOutput::MakeProjectData() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 4, 4, 4);
  name_ = Field("Projektname", false, box, grid, 0);
  name_->setMaxLength(static_cast<int>(kProjectNameLimit));
  projectFolder_ = Field("Projektordner", true, box, grid, 1);
  outputFolder_ = Field("Ausgabeordner", true, box, grid, 2);

  // Column 2 holds the commands beside their rows: "Projekt erstellen" by the name (row 0),
  // choosing by the project folder (row 1), opening by the output folder (row 2).
  const struct {
    const char* text;
    void (CTabOutput::*command)();
    int row;
  } buttons[] = {{"Projektordner auswählen", &CTabOutput::ChooseProjectFolder, 1},
                 {"Projektordner öffnen", &CTabOutput::OpenProjectFolder, 2},
                 {"Projekt erstellen", &CTabOutput::OnCreateProject, 0}};
  for (const auto& entry : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(entry.text), box);
    connect(button, &QPushButton::clicked, this, entry.command);
    grid->addWidget(button, entry.row, 2);
  }
  // Off by default: a run keeps what has not changed.
  rebuildAll_ = new QCheckBox(QString::fromUtf8("Alles neu erstellen"), box);
  grid->addWidget(rebuildAll_, 3, 1);
  // The box writes the project's value at once and plans again, so the list and summary show what
  // a full rebuild would do.
  connect(rebuildAll_, &QCheckBox::toggled, this, [this](bool checked) {
    services_.project.createPage.rebuildAll = checked;
    ShowPlan();
  });
  grid->setColumnStretch(1, 1);
  // textEdited fires only on user edits, not on setText, so ShowValues showing a changed name does
  // not call this handler again.
  connect(name_, &QLineEdit::textEdited, this, &CTabOutput::OnProjectNameChanged);
  return box;
}

// Finds a button by its exact text among all buttons inside the page; nullptr when none has it.
QPushButton* CTabOutput::button(const QString& text) const {
  for (QPushButton* candidate : findChildren<QPushButton*>()) {
    if (candidate->text() == text) return candidate;
  }
  return nullptr;
}

void CTabOutput::SetUpPage() { ShowValues(); }

void CTabOutput::ShowValues() {
  const CreatePageValues& values = services_.project.createPage;
  const QString name = DisplayText(values.projectName);
  // The text is only replaced when it differs, and the cursor keeps its place clamped to the new
  // length: at position 10 with a new name of 6 characters it goes to 6.
  if (name_->text() != name) {
    const int cursor = name_->cursorPosition();
    name_->setText(name);
    name_->setCursorPosition(std::min(cursor, static_cast<int>(name.size())));
  }
  projectFolder_->setText(DisplayText(values.projectFolder));
  outputFolder_->setText(DisplayText(values.outputFolder));
  rebuildAll_->setChecked(values.rebuildAll);
}

bool CTabOutput::TakeValues() {
  ::OnProjectNameChanged(services_.project.createPage, name_->text().toStdString());
  ShowValues();
  return true;
}

void CTabOutput::PageEntered() {
  // The controls are taken first so the plan is built from the name as shown.
  TakeValues();
  ShowPlan();
}

void CTabOutput::ShowPlan() {
  CProject& project = services_.project;
  std::vector<CProject::OutputListRow> rows = project.RefreshOutputList();
  // While a run is active the rows are shown without planned states and the summary stays empty.
  if (project.IsRunActive()) {
    rows_->SetRows(std::move(rows));
    planSummary_->clear();
    return;
  }
  const std::vector<PlannedFile> plan = project.PlanOutput();
  // The planned state of each row comes from the rows, the plan and the storage folder.
  std::vector<FileState> states = engine::PlannedStatesOf(rows, plan, project.settings.storageFolder);
  rows_->SetRows(std::move(rows), std::move(states));
  // An empty plan leaves the summary blank.
  planSummary_->setText(plan.empty() ? QString() : QString::fromStdString(PlanSummaryGerman(CountPlan(plan))));
}

void CTabOutput::NewProject() {
  ShowValues();
  rows_->SetRows({});
  planSummary_->clear();
}

void CTabOutput::OnProjectNameChanged(const QString& text) {
  ::OnProjectNameChanged(services_.project.createPage, text.toStdString());
  ShowValues();
}

void CTabOutput::ChooseProjectFolder() {
  CProject& project = services_.project;
  const QString chosen = services_.dialogs.ExistingFolder(this, QString::fromUtf8("Projektordner auswählen"),
                                                          DisplayText(project.createPage.projectFolder));
  // An empty result means the user cancelled; nothing changes.
  if (chosen.isEmpty()) return;
  // The create values get the folder first, it is saved from there, and the project's own folder
  // then takes the same value.
  SetProjectFolder(project.createPage, FileSystemPath(chosen));
  project.SaveProjectFolder(project.createPage.projectFolder);
  project.projectFolder = project.createPage.projectFolder;
  ShowValues();
}

// The folder that holds the output folders; made here when no run has made it yet.
void CTabOutput::OpenProjectFolder() {
  const std::string& folder = services_.project.createPage.projectFolder;
  // The folder is made first so that the desktop is asked to open a folder that exists.
  platform::CreateFolderWithParents(folder);
  services_.openWithDesktop(folder);
}

// The settings pages' controls first, then the command; an own-page type without
// its page asks for it once and goes on with what the user chose.
void CTabOutput::OnCreateProject() {
  // The settings pages' controls go in before this page's, so the command reads what every page
  // shows.
  TakeSettingsPagesValues(this);
  TakeValues();
  CProject& project = services_.project;
  CProject::CreateResult result = project.OnCreateProject();
  // Only the first NeedsOwnPage opens the dialog; cancelling it ends the command, and a second
  // NeedsOwnPage after the retry gets no further dialog or message.
  if (result.outcome == CProject::CreateResult::Outcome::NeedsOwnPage) {
    CSelTemplate dialog(services_, this);
    if (services_.dialogs.Run(dialog) != QDialog::Accepted) return;
    result = project.OnCreateProject();
  }
  // Only these two outcomes have a message to show; any other result ends silently here.
  if (result.outcome == CProject::CreateResult::Outcome::NoProjectType ||
      result.outcome == CProject::CreateResult::Outcome::OutputBusy) {
    services_.dialogs.Information(this, QString::fromStdString(result.caption), QString::fromStdString(result.text));
  }
}

void CTabOutput::ShowAnimation(bool running) {
  if (running) {
    PlaceAnimation();
    animation_->Start();
  } else {
    animation_->Stop();
  }
}

void CTabOutput::ShowProgress(const std::string& text) {
  // Progress text is ignored while the animation is stopped, for instance when it arrives after
  // Stop.
  if (animation_->running()) animation_->SetProgressText(QString::fromStdString(text));
}

void CTabOutput::resizeEvent(QResizeEvent* event) {
  // The base class handles the resize first; the animation then follows the list's new geometry.
  CTabPageBase::resizeEvent(event);
  PlaceAnimation();
}

void CTabOutput::PlaceAnimation() {
  const QRect over = list_->geometry();
  // The animation is centred on the list and never larger than it: over a 300 by 400 list it is
  // 300 by 180.
  const QSize size = kAnimationSize.boundedTo(over.size());
  animation_->setGeometry(QRect(over.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

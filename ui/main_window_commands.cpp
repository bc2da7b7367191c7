// The commands of the main window's buttons: new project, the manual and web
// pages, the info dialog, Stop, Erstellen, Öffnen and the report's details.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "model/project.h"
#include "pages/run_preview.h"
#include "ui/info_dialog.h"
#include "ui/link_static.h"
#include "ui/main_window.h"
#include "ui/manual_sections.h"
#include "ui/page_slot.h"
#include "ui/progress_text.h"
#include "ui/report_view.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

// The error_code overload reports a path it cannot check (for example one it may not read) as
// missing instead of throwing.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

// Nothing changes unless the user answers Yes and then saves, drops or has no changes; a cancelled
// save prompt leaves the current project as it was.
void CGalvoraDlg::OnNewProject() {
  const auto answer = services_.dialogs.Question(
      this, "Neues Projekt", QString::fromUtf8("Sind Sie sicher, dass Sie ein neues Projekt erstellen möchten?"));
  if (answer != UserDialogs::Answer::Yes || !ChangesKeptOrDropped()) return;
  services_.project.NewProject();
  // With the path cleared, the next "Projekt speichern" asks for a file, because SaveProject
  // chooses one whenever the path is empty.
  services_.project.projectFilePath.clear();
  // The album page, the create page, the project page, then the project page
  // is shown, then the output page's preview and the image settings.
  for (int index : {3, kCreatePageIndex, 0}) page(index)->NewProject();
  GoToPage(0);
  for (int index : {kOutputPageIndex, 1}) page(index)->NewProject();
  details_->hide();
  ShowNote({});
  // This comes after every page has reset, so that UpdateTitle(false) with the empty path shows
  // just the product title.
  services_.project.MarkUnchanged();
  UpdateTitle(false);
}

void CGalvoraDlg::OpenManual(const char* section) {
  const std::string manual = ManualPath(services_.project.appFolder);
  // A missing manual only gets a note with the path it looked for, whatever section was asked for.
  if (!Exists(manual)) {
    ShowNote(QString("Die Anleitung fehlt: %1").arg(QString::fromStdString(manual)));
    return;
  }
  // With no section this opens the plain file path; with one it opens a file address carrying the
  // section as its fragment.
  services_.openWithDesktop(ManualAddress(services_.project.appFolder, section));
}

void CGalvoraDlg::OnManual() { OpenManual(nullptr); }

void CGalvoraDlg::OnSupport() { OpenManual(kHelpSection); }

void CGalvoraDlg::OnUpdate() { OpenManual(kVersionSection); }

void CGalvoraDlg::OnInfo() {
  // The dialog's links go through OpenManual, so they get the same missing-manual note as the
  // window's buttons.
  CInfo info(services_.project.screenDpi, [this](const char* section) { OpenManual(section); }, this);
  services_.dialogs.Run(info);
}

void CGalvoraDlg::OnQuit() { close(); }

// This only asks the worker to cancel; the worker ends on its own time. Hiding Stop keeps it from
// being pressed twice, and closeEvent relies on this path when a run is active.
void CGalvoraDlg::OnStop() {
  services_.project.RequestCancel();
  stop_->hide();
  ShowNote(kCancellingText);
}

void CGalvoraDlg::OnCreate() { page(kCreatePageIndex)->RunPageCommand(); }

// The result of the last run that started, whatever the create page shows now.
void CGalvoraDlg::OnOpen() {
  const CProject& project = services_.project;
  // The checks run in this order and the first that fails gives the note: no runnable type, no run
  // yet, result no longer on disk.
  if (!IsRunnableProjectType(project.projectType)) {
    ShowNote("Zum Öffnen zuerst eine Projektart wählen und das Projekt erstellen.");
    return;
  }
  if (project.lastRunFolder.empty()) {
    ShowNote("Es wurde noch kein Projekt erstellt.");
    return;
  }
  const std::string target = RunResultPath(project.projectType, project.lastRunFolder);
  if (!Exists(target)) {
    ShowNote(QString::fromUtf8("Nicht gefunden: %1").arg(QString::fromStdString(target)));
    return;
  }
  services_.openWithDesktop(target);
}

void CGalvoraDlg::OnDetails() {
  // WorkFinished stores only outcomes that are not Thumbnails, so anything other than a run shows
  // the import report.
  const bool run = lastOutcome_.work == WorkOutcome::Work::Run;
  QDialog dialog(this);
  dialog.setWindowTitle(run ? "Erstellen: Dateien mit Fehlern" : "Import: Dateien mit Fehlern");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new ReportView(&dialog);
  list->ShowReport(run ? services_.project.report : services_.project.importReport);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(760, 360);
  // The dialog lives on the stack and owns the layout, list and buttons; Close rejects it and ends
  // the modal run.
  services_.dialogs.Run(dialog);
}

// The main window's project file commands: "Projekt speichern", "Projekt
// öffnen", the question before unsaved changes are lost, the title that shows
// them, and the autosave copy that a crash cannot take.
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "model/project.h"
#include "model/project_file.h"
#include "ui/info_dialog.h"
#include "ui/main_window.h"
#include "ui/page_slot.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace {

const QString kProjectFilter = QString::fromUtf8("Galvora-Projekt (*.galvora)");
// The longest list of missing pictures a message shows; the rest are counted.
constexpr int kListedMissing = 10;

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

QString MissingFilesText(const std::vector<std::string>& missing) {
  QString text = QString::fromUtf8("Diese Dateien fehlen; ihre Einträge bleiben im Projekt:\n");
  const int listed = std::min<int>(kListedMissing, static_cast<int>(missing.size()));
  for (int index = 0; index < listed; ++index) text += "\n" + ToQString(missing[static_cast<std::size_t>(index)]);
  if (static_cast<int>(missing.size()) > listed) {
    text += QString::fromUtf8("\n… und %1 weitere").arg(static_cast<int>(missing.size()) - listed);
  }
  return text;
}

}  // namespace

void CGalvoraDlg::OnSaveProject() { SaveProject(services_.project.projectFilePath.empty()); }

void CGalvoraDlg::OnOpenProject() {
  if (!ChangesKeptOrDropped()) return;
  const std::string& current = services_.project.projectFilePath;
  const QString folder = current.empty() ? ToQString(services_.project.projectFolder)
                                         : QFileInfo(ToQString(current)).absolutePath();
  const QStringList files =
      services_.dialogs.OpenFiles(this, QString::fromUtf8("Projekt öffnen"), folder, kProjectFilter, false);
  if (files.isEmpty()) return;
  OpenProject(files.front().toStdString());
}

bool CGalvoraDlg::OpenProject(const std::string& path) {
  const ProjectFileResult result = services_.project.OpenProjectFile(path);
  if (!result.ok) {
    services_.dialogs.Error(this, QString::fromUtf8("Projekt öffnen"), ToQString(result.message));
    return false;
  }
  autosave_.Forget();
  ShowOpenedProject(result);
  return true;
}

void CGalvoraDlg::ShowOpenedProject(const ProjectFileResult& result) {
  ForEachPage([](PageSlot& page) { page.ShowValues(); });
  ForEachPage([](PageSlot& page) { page.RefreshAlbumViews(); });
  // Its pictures are imported again, with their list pictures, as an import
  // takes files: the file may come from anyone. The window stays locked meanwhile.
  services_.project.StartReimportOpenedPictures();
  details_->hide();
  ShowNote(QString::fromUtf8("Geöffnet: %1").arg(ToQString(services_.project.projectFilePath)));
  QStringList remarks;
  for (const std::string& note : result.notes) remarks << ToQString(note);
  if (!result.missingFiles.empty()) remarks << MissingFilesText(result.missingFiles);
  if (!remarks.isEmpty()) {
    services_.dialogs.Warning(this, QString::fromUtf8("Projekt öffnen"), remarks.join("\n\n"));
  }
  UpdateTitle(services_.project.HasUnsavedChanges());
}

// Every page hands its controls over, so that what is saved or compared is
// what the screen shows.
bool CGalvoraDlg::TakeAllValues() {
  bool taken = true;
  ForEachPage([&taken](PageSlot& page) { taken = page.TakeValues() && taken; });
  return taken;
}

bool CGalvoraDlg::SaveProject(bool chooseFile) {
  if (!TakeAllValues()) return false;
  CProject& project = services_.project;
  std::string path = project.projectFilePath;
  if (chooseFile || path.empty()) {
    const QString proposed = path.empty() ? ToQString(project.projectFolder + project.createPage.projectName) +
                                                ToQString(std::string(kProjectFileExtension))
                                          : ToQString(path);
    QString chosen =
        services_.dialogs.SaveFile(this, QString::fromUtf8("Projekt speichern"), proposed, kProjectFilter);
    if (chosen.isEmpty()) return false;
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += ToQString(std::string(kProjectFileExtension));
    path = chosen.toStdString();
  }
  const ProjectFileResult result = project.SaveProjectFile(path);
  if (!result.ok) {
    services_.dialogs.Error(this, QString::fromUtf8("Projekt speichern"), ToQString(result.message));
    return false;
  }
  autosave_.Forget();
  ShowNote(QString::fromUtf8("Gespeichert: %1").arg(ToQString(path)));
  UpdateTitle(false);
  return true;
}

// Before the project is replaced or the window closes: true when the user saved
// the changes, dropped them, or there were none; false when they cancelled.
bool CGalvoraDlg::ChangesKeptOrDropped() {
  TakeAllValues();
  if (!services_.project.HasUnsavedChanges()) return true;
  const auto answer = services_.dialogs.Question(this, QString::fromUtf8("Projekt speichern"),
                                                 QString::fromUtf8("Änderungen am Projekt speichern?"), true);
  if (answer == UserDialogs::Answer::Cancel) return false;
  if (answer == UserDialogs::Answer::Yes) return SaveProject(false);
  autosave_.Forget();
  return true;
}

void CGalvoraDlg::CheckForChanges() {
  // A running worker reads the project; the check waits for the next tick after it.
  if (busy_ || services_.project.IsRunActive()) return;
  CProject& project = services_.project;
  const bool modified = project.HasUnsavedChanges();
  UpdateTitle(modified);
  if (modified) autosave_.Keep(project.ProjectFileText(autosave_.path()), project.projectFilePath);
}

void CGalvoraDlg::OfferRestore() {
  if (!autosave_.HasCopy()) return;
  const auto answer = services_.dialogs.Question(
      this, QString::fromUtf8("Projekt wiederherstellen"),
      QString::fromUtf8("Das letzte Projekt wurde nicht gespeichert. Wiederherstellen?"));
  if (answer != UserDialogs::Answer::Yes) {
    autosave_.Forget();
    return;
  }
  CProject& project = services_.project;
  const std::string owner = autosave_.CopiedProjectFile();
  const ProjectFileResult result = project.OpenProjectFile(autosave_.path());
  if (!result.ok) {
    services_.dialogs.Error(this, QString::fromUtf8("Projekt wiederherstellen"), ToQString(result.message));
    autosave_.Forget();
    return;
  }
  // The restored project belongs to its own file again and still differs from it.
  project.projectFilePath = owner;
  ShowOpenedProject(result);
  UpdateTitle(true);
}

void CGalvoraDlg::CloseWithoutQuestions() {
  askBeforeClosing_ = false;
  close();
}

void CGalvoraDlg::UpdateTitle(bool modified) {
  const std::string& file = services_.project.projectFilePath;
  if (file.empty() && !modified) {
    setWindowTitle(kProductTitle);
    return;
  }
  const QString name = file.empty() ? QString::fromUtf8("Unbenannt") : QFileInfo(ToQString(file)).fileName();
  setWindowTitle(QString::fromUtf8("%1%2 – %3").arg(modified ? "*" : "", name, kProductTitle));
}

// `CGalvoraDlg`: the main window. A top bar of picture buttons, the tab control
// with the six pages, and below them the progress of a run, its report and the
// navigation buttons. It carries out the core's window actions on its thread.
#pragma once

#include <QMainWindow>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "model/project_autosave.h"
#include "model/window_actions.h"
#include "ui/page_factory.h"

class CEnTabCtrl;
class CLinkStatic2;
class PageSlot;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
struct ProjectFileResult;
struct UiServices;

class CGalvoraDlg : public QMainWindow, public WindowActions {
  Q_OBJECT
 public:
  // Makes the page of a slot; CreatePage unless a test brings its own pages.
  using PageMaker = std::function<PageSlot*(int index, UiServices& services, QWidget* parent)>;
  explicit CGalvoraDlg(UiServices& services, PageMaker makePage = {}, QWidget* parent = nullptr);
  ~CGalvoraDlg() override;

  // ---- Pages and navigation ----
  void HidePage(int index);
  void ShowPage(int index);
  void GoToPage(int index);
  int currentPage() const;
  PageSlot* page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  CEnTabCtrl* tabControl() const { return tabs_; }

  // ---- Commands of the buttons ----
  void OnNewProject();
  void OnSaveProject();
  void OnOpenProject();
  void OnManual();
  // The manual beside the program, at `section` (none: its start).
  void OpenManual(const char* section);
  void OnSupport();
  void OnInfo();
  void OnUpdate();
  void OnQuit();
  void OnStop();
  void OnBack();
  void OnNext();
  void OnCreate();
  void OnOpen();
  void OnDetails();

  // The named picture button ("Neues Projekt", "Stop", "Weiter", ...); null when none.
  CLinkStatic2* button(const QString& label) const;
  // The bottom row's note: progress, the outcome of the last run, or what could not be done.
  QString noteText() const;
  QProgressBar* progressBar() const { return progress_; }
  bool busy() const { return busy_; }

  // ---- Project files (ui/main_window_project_file.cpp) ----
  // Opens `path` in place of the current project; false, after telling the user, when refused.
  bool OpenProject(const std::string& path);
  // Compares the project with its file, shows the outcome in the title and keeps
  // the autosave copy; a timer calls it every few seconds.
  void CheckForChanges();
  // At start: a copy left by a crash is offered back.
  void OfferRestore();
  // A signal from the session: close without questions, keeping unsaved changes
  // in the autosave copy for the next start.
  void CloseWithoutQuestions();

  // ---- WindowActions: carried out on this window's thread ----
  void SetBusy(bool busy) override;
  void SetBusyUnlessQuick() override;
  void SetCreateEnabled(bool enabled) override;
  void ShowAnimation(bool running) override;
  void RefreshAlbumViews() override;
  void RedrawAlbumEntries() override;
  void ShowOutputSummary() override;
  void PointPreview(const std::string& path) override;
  void GoToNextPage() override;
  void ReportProgress(const Progress& progress) override;
  void ShowWarning(const std::string& text) override;
  void WorkFinished(const WorkOutcome& outcome) override;
  void HandOver(const std::function<void()>& change) override;

 signals:
  // The window has closed for good (after any worker was joined).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* MakeTopBar();
  QWidget* MakeBottomRow();
  void CreatePages(const PageMaker& makePage);
  void AddShortcuts();
  void FitToScreen();
  void ApplyBusy(bool busy);
  void ShowLateLock();
  void ShowProgress(const Progress& progress);
  void ShowNote(const QString& text);
  void ShowOutcome(const WorkOutcome& outcome);
  void CloseWhenWorkerEnds();
  void ForEachPage(const std::function<void(PageSlot&)>& action);
  bool TakeAllValues();
  bool SaveProject(bool chooseFile);
  bool ChangesKeptOrDropped();
  void ShowOpenedProject(const ProjectFileResult& result);
  void UpdateTitle(bool modified);

  UiServices& services_;
  std::array<PageSlot*, kPageCount> pages_{};
  CEnTabCtrl* tabs_ = nullptr;
  QWidget* topButtons_ = nullptr;
  QWidget* bottomButtons_ = nullptr;
  CLinkStatic2* stop_ = nullptr;
  CLinkStatic2* back_ = nullptr;
  CLinkStatic2* next_ = nullptr;
  CLinkStatic2* create_ = nullptr;
  CLinkStatic2* open_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* details_ = nullptr;
  bool busy_ = false;
  // The lock of a job that is quick as a rule, shown only once it lasts.
  QTimer* lateLock_ = nullptr;
  bool lockShownLate_ = false;
  std::optional<Progress> lateProgress_;  // the job's last progress before its lock showed
  WorkOutcome lastOutcome_;               // of the last run or import
  bool closing_ = false;
  bool askBeforeClosing_ = true;
  ProjectAutosave autosave_;
  QTimer* changeCheck_ = nullptr;
  int shownPage_ = -1;
  std::string progressStage_;
  std::chrono::steady_clock::time_point stageStart_;
};

// The core's window actions on the main window: the busy state, the progress
// line, the end of a job, and closing while a worker is still running.
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "model/project.h"
#include "ui/link_static.h"
#include "ui/main_window.h"
#include "ui/page_slot.h"
#include "ui/progress_text.h"
#include "ui/tab_ctrl.h"
#include "ui/ui_services.h"
#include "ui/ui_thread.h"

void CGalvoraDlg::SetBusy(bool busy) {
  RunOnUiThread(this, [this, busy] {
    lateLock_->stop();
    ApplyBusy(busy);
  });
}

void CGalvoraDlg::SetBusyUnlessQuick() {
  RunOnUiThread(this, [this] {
    lockShownLate_ = false;
    lateProgress_.reset();
    lateLock_->start();
  });
}

// The quick job still runs: it locks the window like any other, with Stop.
void CGalvoraDlg::ShowLateLock() {
  lockShownLate_ = true;
  ApplyBusy(true);
  if (lateProgress_) ShowProgress(*lateProgress_);
}

// Whole rows are switched, never single controls, so a control a template
// disabled stays disabled when the window is unlocked.
void CGalvoraDlg::ApplyBusy(bool busy) {
  busy_ = busy;
  topButtons_->setEnabled(!busy);
  bottomButtons_->setEnabled(!busy);
  tabs_->setEnabled(!busy);
  stop_->setVisible(busy);
  stop_->setEnabled(busy);
  progress_->setVisible(busy);
  if (!busy) return;
  details_->hide();
  progress_->setRange(0, 0);
  progressStage_.clear();
  ShowNote({});
}

void CGalvoraDlg::SetCreateEnabled(bool enabled) {
  RunOnUiThread(this, [this, enabled] { create_->setEnabled(enabled); });
}

void CGalvoraDlg::ShowAnimation(bool running) {
  RunOnUiThread(this, [this, running] { ForEachPage([running](PageSlot& page) { page.ShowAnimation(running); }); });
}

void CGalvoraDlg::RefreshAlbumViews() {
  RunOnUiThread(this, [this] { ForEachPage([](PageSlot& page) { page.RefreshAlbumViews(); }); });
}

void CGalvoraDlg::RedrawAlbumEntries() {
  RunOnUiThread(this, [this] { ForEachPage([](PageSlot& page) { page.RedrawAlbumEntries(); }); });
}

void CGalvoraDlg::ShowOutputSummary() {
  RunOnUiThread(this, [this] { ForEachPage([](PageSlot& page) { page.ShowOutputSummary(); }); });
}

void CGalvoraDlg::PointPreview(const std::string& path) {
  RunOnUiThread(this, [this, &path] { ForEachPage([&path](PageSlot& page) { page.PointPreview(path); }); });
}

void CGalvoraDlg::ShowWarning(const std::string& text) {
  RunOnUiThread(this, [this, &text] { ForEachPage([&text](PageSlot& page) { page.ShowWarning(text); }); });
}

void CGalvoraDlg::GoToNextPage() {
  RunOnUiThread(this, [this] { OnNext(); });
}

void CGalvoraDlg::HandOver(const std::function<void()>& change) { RunOnUiThread(this, change); }

void CGalvoraDlg::ReportProgress(const Progress& progress) {
  PostToUiThread(this, [this, progress] { ShowProgress(progress); });
}

void CGalvoraDlg::ShowProgress(const Progress& progress) {
  if (!busy_) {
    if (lateLock_->isActive()) lateProgress_ = progress;  // shown when the lock shows
    return;
  }
  if (services_.project.cancelRequested) {
    ShowNote(kCancellingText);
    return;
  }
  const std::string stage = std::to_string(static_cast<int>(progress.task)) + progress.stage;
  const auto now = std::chrono::steady_clock::now();
  if (stage != progressStage_) {
    progressStage_ = stage;
    stageStart_ = now;
  }
  const double elapsed = std::chrono::duration<double>(now - stageStart_).count();
  if (progress.count > 0) {
    progress_->setRange(0, progress.count);
    progress_->setValue(progress.index);
  } else {
    progress_->setRange(0, 0);
  }
  const QString text = ProgressText(progress, EstimateSecondsLeft(progress.index, progress.count, elapsed));
  ShowNote(text);
  ForEachPage([&text](PageSlot& page) { page.ShowProgress(text.toStdString()); });
}

void CGalvoraDlg::WorkFinished(const WorkOutcome& outcome) {
  RunOnUiThread(this, [this, outcome] {
    ForEachPage([](PageSlot& page) { page.WorkFinished(); });
    if (outcome.work != WorkOutcome::Work::Thumbnails) {
      lastOutcome_ = outcome;
      ShowOutcome(outcome);
      return;
    }
    // List thumbnails leave the bottom row to the last run or import (back
    // after a lock that showed); only a cancel is told.
    if (lockShownLate_) ShowOutcome(lastOutcome_);
    if (outcome.cancelled) ShowNote("Abgebrochen.");
  });
}

void CGalvoraDlg::ShowOutcome(const WorkOutcome& outcome) {
  details_->setVisible(outcome.problems + outcome.notices > 0);
  if (outcome.problems > 0) {
    ShowNote(QString("%1 Dateien mit Fehlern").arg(outcome.problems));
  } else if (outcome.cancelled) {
    ShowNote("Abgebrochen.");
  } else if (outcome.notices > 0) {
    ShowNote(outcome.notices == 1 ? QString("1 Hinweis") : QString("%1 Hinweise").arg(outcome.notices));
  } else {
    ShowNote(QString());
  }
}

void CGalvoraDlg::ShowNote(const QString& text) { note_->setText(text); }

// With a worker running the window stays open and keeps carrying out the
// worker's actions until the cancelled worker has ended; then it closes.
void CGalvoraDlg::closeEvent(QCloseEvent* event) {
  if (services_.project.IsRunActive()) {
    event->ignore();
    if (closing_) return;
    closing_ = true;
    OnStop();
    CloseWhenWorkerEnds();
    return;
  }
  services_.project.WaitForRun();
  if (askBeforeClosing_ && !ChangesKeptOrDropped()) {
    event->ignore();
    return;
  }
  // Closed without an answer (a signal from the session): the changes wait in
  // the autosave copy; otherwise they were saved or dropped.
  if (!askBeforeClosing_ && services_.project.HasUnsavedChanges()) {
    autosave_.Keep(services_.project.ProjectFileText(autosave_.path()), services_.project.projectFilePath);
  }
  autosave_.Finish();
  QMainWindow::closeEvent(event);
  emit closed();
}

void CGalvoraDlg::CloseWhenWorkerEnds() {
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this, poll] {
    if (services_.project.IsRunActive()) return;
    poll->deleteLater();
    closing_ = false;
    close();
  });
  poll->start(20);
}

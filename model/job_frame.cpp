// The frame of the project's background jobs (see job_frame.h).
#include "model/job_frame.h"

#include <utility>

WorkOutcome JobFrame::Run(WindowActions& window, const Job& job) {
  if (!job.work) {  // nothing to do: the window is left alone
    const bool cancelled = cancel_.exchange(false);
    return {job.kind, cancelled, 0, 0};
  }
  const bool run = job.kind == WorkOutcome::Work::Run;
  state_ = cancel_ ? State::Cancelling : State::Running;
  if (run) window.SetCreateEnabled(false);
  // List thumbnails are made in a moment as a rule.
  if (job.kind == WorkOutcome::Work::Thumbnails) {
    window.SetBusyUnlessQuick();
  } else {
    window.SetBusy(true);
  }
  job.work();
  window.SetBusy(false);
  if (run) window.SetCreateEnabled(true);
  const bool cancelled = cancel_.exchange(false);
  state_ = State::Idle;
  const WorkOutcome outcome = job.report ? WorkOutcome::Of(job.kind, cancelled, *job.report)
                                         : WorkOutcome{job.kind, cancelled, 0, 0};
  // The window's bottom row replaces the last progress line by the outcome.
  window.WorkFinished(outcome);
  return outcome;
}

bool JobFrame::Start(std::function<void()> body) {
  std::lock_guard lock(mutex_);
  if (active_) return false;
  Launch(std::move(body));
  return true;
}

void JobFrame::StartOrQueue(std::function<void()> body) {
  std::lock_guard lock(mutex_);
  if (active_) {
    waiting_.push_back(std::move(body));
    return;
  }
  Launch(std::move(body));
}

void JobFrame::Launch(std::function<void()> body) {
  cancel_ = false;
  // The last worker has ended or is ending: it took the mutex for the last time
  // when it found nothing waiting.
  if (worker_.joinable()) worker_.join();
  active_ = true;
  worker_ = std::jthread([this, body = std::move(body)](std::stop_token stop) mutable {
    // Destroying the frame asks the worker to stop like the Stop button does.
    std::stop_callback onStop(stop, [this] { cancel_ = true; });
    for (std::function<void()> next = std::move(body); next; next = NextWaiting(stop)) next();
  });
}

std::function<void()> JobFrame::NextWaiting(const std::stop_token& stop) {
  std::lock_guard lock(mutex_);
  if (stop.stop_requested()) waiting_.clear();
  if (waiting_.empty()) {
    active_ = false;
    return {};
  }
  std::function<void()> next = std::move(waiting_.front());
  waiting_.pop_front();
  return next;
}

void JobFrame::RequestCancel() {
  {
    std::lock_guard lock(mutex_);
    waiting_.clear();
  }
  cancel_ = true;
  State running = State::Running;
  state_.compare_exchange_strong(running, State::Cancelling);
}

void JobFrame::Wait() {
  if (worker_.joinable()) worker_.join();
}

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
  window.SetBusy(true);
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
  if (active_) return false;
  cancel_ = false;
  if (worker_.joinable()) worker_.join();  // the last worker has ended or is ending
  active_ = true;
  worker_ = std::jthread([this, body = std::move(body)](std::stop_token stop) {
    // Destroying the frame asks the worker to stop like the Stop button does.
    std::stop_callback onStop(stop, [this] { cancel_ = true; });
    body();
    active_ = false;
  });
  return true;
}

void JobFrame::RequestCancel() {
  cancel_ = true;
  State running = State::Running;
  state_.compare_exchange_strong(running, State::Cancelling);
}

void JobFrame::Wait() {
  if (worker_.joinable()) worker_.join();
}

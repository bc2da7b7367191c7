// The frame every background job of the project goes through: the run, the
// three imports, the check of an opened project and the list thumbnails after
// marks changed. One job at a time on the project's one worker thread, one
// busy state, one cancel token cleared when a job starts and when it ends, and
// one outcome handed to the window.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "imaging/run_report.h"
#include "model/window_actions.h"

class JobFrame {
 public:
  enum class State { Idle, Running, Cancelling };

  struct Job {
    WorkOutcome::Work kind = WorkOutcome::Work::Import;
    std::function<void()> work;         // polls the cancel token between files; none: nothing to do
    const RunReport* report = nullptr;  // what the outcome counts; none: nothing to count
  };

  // `cancel` is the token the jobs poll (the project's `cancelRequested`).
  explicit JobFrame(std::atomic<bool>& cancel) : cancel_(cancel) {}
  // Asks a running job to stop as Stop does, and waits for it.
  ~JobFrame() = default;
  JobFrame(const JobFrame&) = delete;
  JobFrame& operator=(const JobFrame&) = delete;

  // Carries out `job` on this thread: the window locked while it works (list
  // thumbnails: unless quick; a run: the create command off too), then
  // unlocked, the token cleared and the outcome handed to the window, which
  // it also returns. A job without work only clears the token.
  WorkOutcome Run(WindowActions& window, const Job& job);

  // Runs `body` (which calls Run) on the worker thread after clearing the
  // token; false while a job is active.
  bool Start(std::function<void()> body);
  // Start, or while a job is active: `body` waits and runs on the same worker
  // after it (and after those that wait already).
  void StartOrQueue(std::function<void()> body);
  // The Stop button: sets the token; the job ends at its next check. The
  // bodies that wait are dropped.
  void RequestCancel();
  // Waits until the worker has ended. Never from a thread that carries out the
  // worker's blocking window actions.
  void Wait();
  bool Active() const { return active_; }
  State CurrentState() const { return state_; }

 private:
  // Starts the worker on `body`; with `mutex_` held and no job active.
  void Launch(std::function<void()> body);
  // The body that waits next; none (and the worker ends) when none waits or
  // the frame goes.
  std::function<void()> NextWaiting(const std::stop_token& stop);

  std::atomic<bool>& cancel_;
  std::atomic<State> state_{State::Idle};
  std::atomic<bool> active_{false};
  std::mutex mutex_;  // guards `waiting_` and the change of `active_`
  std::deque<std::function<void()>> waiting_;
  // Declared last, so that it is joined before anything else of the frame goes.
  std::jthread worker_;
};

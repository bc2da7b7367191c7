// The pool of picture workers (see worker_pool.h). One thread drives every
// worker, waiting on all of them at once: it hands out pictures, collects
// outcomes and what the workers print, and ends a worker that died, overran
// its time or reported a problem.
#include "imaging/worker_pool.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

#include "imaging/error_tail.h"
#include "imaging/worker_protocol.h"
#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/process_limits.h"

namespace imaging {
namespace {

using Clock = std::chrono::steady_clock;

// How the reasons for a picture that cost its worker put it (a crash, a
// converter that ended, or a limit); their report entries are Damaged.
constexpr const char* kDamagedFileReason = "damaged or not supported";
constexpr const char* kGivenUpReason = "given up";

// The reason a worker that ended while converting gives its picture, with the
// last line it printed.
std::string EndReason(const platform::ProcessEnd& end, int secondsPerPicture, const std::string& lastWords) {
  std::string reason;
  if (end.OverranProcessorTime()) {
    reason = "the picture took more than " + std::to_string(secondsPerPicture) +
             " seconds of processor time and was " + kGivenUpReason;
  } else if (end.signal != 0) {
    reason = std::string("the file is ") + kDamagedFileReason + ": its decoder crashed (" + end.SignalText() + ")";
  } else {
    reason = std::string("the file is ") + kDamagedFileReason + ": its converter ended with status " +
             std::to_string(end.exitStatus);
  }
  return lastWords.empty() ? reason : reason + ": " + lastWords;
}

// Whether a picture's problems include one that lost something; a notice
// alone leaves its worker in service.
bool HasFailure(const std::vector<ReportEntry>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const ReportEntry& entry) { return !entry.notice; });
}

// A worker's socket and, while it is open, its standard error.
void AddToWait(std::vector<int>& waiting, const platform::ChildProcess& process, const ErrorTail& errors) {
  waiting.push_back(process.Socket());
  waiting.push_back(errors.Fd());  // skipped once negative
}

}  // namespace

struct WorkerPool::Worker {
  platform::ChildProcess process;
  ErrorTail errors;
  const PictureJob* job = nullptr;  // the picture it converts, if any
  Clock::time_point deadline;
};

namespace {

// Limits given by the caller stand; otherwise the machine decides.
PoolSize SizeOf(const PoolLimits& limits) {
  if (limits.memoryMegabytes > 0) {
    return {limits.workers > 0 ? limits.workers : ProcessorCores(), limits.memoryMegabytes};
  }
  const std::int64_t pixels = limits.largestPicturePixels;
  const std::int64_t needed =
      pixels > 0 && pixels < kMaxSourcePixels ? PictureMegabytes(pixels) : kLargestPictureMegabytes;
  return SizePool(platform::MachineMegabytes(), limits.workers, ProcessorCores(), needed);
}

}  // namespace

WorkerPool::WorkerPool(ConvertSettings settings, PoolLimits limits, RunReport& report,
                       const std::atomic<bool>& cancel)
    : settings_(std::move(settings)),
      limits_(std::move(limits)),
      size_(SizeOf(limits_)),
      report_(report),
      cancel_(cancel) {}

WorkerPool::~WorkerPool() {
  for (auto& worker : workers_) worker->process.CloseSocket();  // an idle worker ends when its input ends
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
  for (auto& worker : workers_) {
    while (worker->process.Running() && !worker->process.EndIfEnded()) {
      worker->errors.Drain();  // what it prints on its way out must not block it
      if (Clock::now() > giveUp) {
        worker->process.Kill();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

bool WorkerPool::Start(Worker& worker) {
  const std::vector<std::string> arguments{limits_.program, "--memory-mb", std::to_string(size_.memoryMegabytes),
                                           "--cpu-seconds", std::to_string(limits_.secondsPerPicture)};
  platform::FileDescriptor errorOutput;
  if (!worker.process.Start(arguments, errorOutput)) {
    worker.errors.Close();
    return false;
  }
  worker.errors.Open(std::move(errorOutput));
  worker.job = nullptr;
  return WriteMessage(worker.process.Socket(), SetupMessage(settings_));
}

std::string WorkerPool::Retire(Worker& worker, const std::string& reason) {
  const int id = worker.process.Id();
  const platform::ProcessEnd end = worker.process.Kill();
  worker.errors.Drain();
  const std::string why =
      reason.empty() ? EndReason(end, limits_.secondsPerPicture, worker.errors.LastLine()) : reason;
  worker.errors.Close();
  if (worker.job) {
    for (const PictureTarget& target : worker.job->targets) {
      platform::RemoveTemporaryFilesLeftBy(target.path, id);  // killed while writing it
      report_.Add(worker.job->source, target.path, why, ReportKind::Damaged);
    }
  }
  return why;
}

void WorkerPool::Replace(Worker& worker) {
  worker.job = nullptr;
  Retire(worker, "");
}

bool WorkerPool::Ask(const Message& request, Message& answer, std::string& failure, ReportKind& failureKind) {
  if (workers_.empty()) workers_.push_back(std::make_unique<Worker>());
  Worker& worker = *workers_.front();
  if (!worker.process.Running() && !Start(worker)) {
    if (worker.process.Running()) Retire(worker, "");
    failure = "cannot be read: the picture converter " + limits_.program + " cannot be started";
    failureKind = ReportKind::Other;
    return false;
  }
  failureKind = ReportKind::Damaged;
  const auto wallClock = std::chrono::seconds(4 * std::max(limits_.secondsPerPicture, 1));
  const Clock::time_point deadline = Clock::now() + wallClock;
  if (WriteMessage(worker.process.Socket(), request)) {
    for (;;) {
      std::vector<int> waiting;
      AddToWait(waiting, worker.process, worker.errors);
      const std::vector<bool> ready = platform::WaitForInput(waiting, 100);
      if (ready[1]) worker.errors.Drain();
      if (ready[0]) {
        if (ReadMessage(worker.process.Socket(), answer)) return true;
        break;
      }
      if (Clock::now() > deadline) {
        failure = std::string("is ") + kGivenUpReason + ": " +
                  Retire(worker, "the picture took longer than " + std::to_string(wallClock.count()) + " seconds");
        return false;
      }
      // Stop does not wait for a file that may hold its worker for minutes.
      if (cancel_) {
        failure = "was not read to the end: " + Retire(worker, "the work was cancelled");
        failureKind = ReportKind::Other;
        return false;
      }
    }
  }
  failure = Lost(worker);
  return false;
}

std::string WorkerPool::Lost(Worker& worker) {
  std::string why = Retire(worker, "");
  if (why.rfind("the file ", 0) == 0) why.erase(0, 9);  // the callers' texts say "the file"
  return why;
}

bool WorkerPool::MakeThumbnail(const ThumbnailRequest& request, ThumbnailReply& reply) {
  Message answer;
  std::string failure;
  ReportKind failureKind = ReportKind::Damaged;
  if (Ask(ThumbnailRequestMessage(request), answer, failure, failureKind)) {
    if (ReadThumbnailReply(answer, reply)) {
      if (!reply.failure.empty() || !reply.warning.empty()) Replace(*workers_.front());
      return true;
    }
    failure = Lost(*workers_.front());
  }
  reply = {};
  reply.failure = failure;
  reply.failureKind = failureKind;
  return false;
}

bool WorkerPool::CheckWatermark() {
  const std::string file = settings_.watermarkFile;
  if (file.empty()) return true;
  if (workers_.empty()) workers_.push_back(std::make_unique<Worker>());
  Worker& first = *workers_.front();
  if (!first.process.Running() && !Start(first)) {
    if (first.process.Running()) Retire(first, "");
    return true;  // Convert names the missing converter for every picture
  }
  Message answer;
  std::string failure;
  ReportKind failureKind = ReportKind::Damaged;
  PictureOutcome outcome;
  if (Ask(WatermarkCheckMessage(), answer, failure, failureKind)) {
    if (ReadOutcome(answer, 0, outcome)) {
      if (HasFailure(outcome.problems)) Replace(first);
      for (ReportEntry& problem : outcome.problems) report_.Add(std::move(problem));
      return true;
    }
    failure = Lost(first);
  }
  // No worker may read it again: the ones started from now on get no watermark.
  if (first.process.Running()) Retire(first, "");
  settings_.watermarkFile.clear();
  report_.Add(file, "", "watermark not used: the file " + failure, failureKind);
  return false;
}

bool WorkerPool::Convert(const std::vector<PictureJob>& jobs, const Finished& finished) {
  const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(size_.workers), jobs.size());
  while (workers_.size() < wanted) workers_.push_back(std::make_unique<Worker>());
  const auto wallClock = std::chrono::seconds(4 * std::max(limits_.secondsPerPicture, 1));

  std::size_t next = 0;
  std::size_t busy = 0;
  bool startFailed = false;
  for (;;) {
    // Hand out pictures to idle workers, starting or replacing them as needed.
    for (auto& worker : workers_) {
      if (cancel_ || next == jobs.size() || startFailed) break;
      if (worker->job) continue;
      if (!worker->process.Running() && !Start(*worker)) {
        if (worker->process.Running()) Retire(*worker, "");
        startFailed = busy == 0;  // with none running, no worker can be started at all
        if (startFailed) break;
        continue;
      }
      const PictureJob& job = jobs[next++];
      worker->job = &job;
      worker->deadline = Clock::now() + wallClock;
      if (!WriteMessage(worker->process.Socket(), JobMessage(job))) {
        Retire(*worker, "");
        worker->job = nullptr;
        finished(job, std::vector<bool>(job.targets.size(), false));
        continue;
      }
      ++busy;
    }
    if (busy == 0) break;

    // Two entries per busy worker: its socket, then its standard error.
    std::vector<int> waiting;
    std::vector<Worker*> owners;
    for (auto& worker : workers_) {
      if (!worker->job) continue;
      AddToWait(waiting, worker->process, worker->errors);
      owners.push_back(worker.get());
    }
    const std::vector<bool> ready = platform::WaitForInput(waiting, 100);
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < owners.size(); ++i) {
      Worker& worker = *owners[i];
      const PictureJob& job = *worker.job;
      if (ready[2 * i + 1]) worker.errors.Drain();
      PictureOutcome outcome;
      if (ready[2 * i]) {
        Message message;
        if (ReadMessage(worker.process.Socket(), message) && ReadOutcome(message, job.targets.size(), outcome)) {
          if (HasFailure(outcome.problems)) Replace(worker);
          for (ReportEntry& problem : outcome.problems) report_.Add(std::move(problem));
          worker.job = nullptr;
        } else {
          Retire(worker, "");
          outcome.written.assign(job.targets.size(), false);
          worker.job = nullptr;
        }
      } else if (now > worker.deadline) {
        Retire(worker, "the picture took longer than " + std::to_string(wallClock.count()) +
                           " seconds and was " + kGivenUpReason);
        outcome.written.assign(job.targets.size(), false);
        worker.job = nullptr;
      } else {
        continue;
      }
      --busy;
      finished(job, outcome.written);
    }
  }
  if (startFailed) {
    for (; next < jobs.size(); ++next) {
      for (const PictureTarget& target : jobs[next].targets) {
        report_.Add(jobs[next].source, target.path, "the picture converter " + limits_.program + " cannot be started");
      }
      finished(jobs[next], std::vector<bool>(jobs[next].targets.size(), false));
    }
  }
  return next == jobs.size();
}

}  // namespace imaging

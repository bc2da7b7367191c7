// The pool of picture workers (see worker_pool.h). One thread drives every
// worker with poll(): it hands out pictures, collects outcomes and what the
// workers print, and ends a worker that died, overran its time or reported a
// problem.
#include "imaging/worker_pool.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

#include "imaging/error_tail.h"
#include "imaging/worker_protocol.h"

extern char** environ;

namespace imaging {
namespace {

using Clock = std::chrono::steady_clock;

// The reason a worker that ended while converting gives its picture, with the
// last line it printed.
std::string EndReason(int status, int secondsPerPicture, const std::string& lastWords) {
  std::string reason;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
    reason = "the picture took more than " + std::to_string(secondsPerPicture) +
             " seconds of processor time and was " + kGivenUpReason;
  } else if (WIFSIGNALED(status)) {
    reason = std::string("the file is ") + kDamagedFileReason + ": its decoder crashed (" +
             strsignal(WTERMSIG(status)) + ")";
  } else {
    reason = std::string("the file is ") + kDamagedFileReason + ": its converter ended with status " +
             std::to_string(WEXITSTATUS(status));
  }
  return lastWords.empty() ? reason : reason + ": " + lastWords;
}

// Whether a picture's problems include one that lost something; a notice
// alone leaves its worker in service.
bool HasFailure(const std::vector<ReportEntry>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const ReportEntry& entry) { return !entry.notice; });
}

// A worker's socket and, while it is open, its standard error.
void AddToPoll(std::vector<pollfd>& waiting, int socket, const ErrorTail& errors) {
  waiting.push_back({socket, POLLIN, 0});
  waiting.push_back({errors.Fd(), POLLIN, 0});  // poll() skips a negative descriptor
}

// A worker killed while writing leaves its temporary file ("." name ".part-"
// pid "-" n) beside the target.
void RemoveTemporaryFiles(const PictureJob& job, pid_t pid) {
  for (const PictureTarget& target : job.targets) {
    const std::size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.path.substr(0, slash);
    const std::string prefix = "." + target.path.substr(slash + 1) + ".part-" + std::to_string(pid) + "-";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) continue;
    while (const dirent* entry = ::readdir(dir.get())) {
      if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
        ::unlink((folder + "/" + entry->d_name).c_str());
      }
    }
  }
}

}  // namespace

struct WorkerPool::Worker {
  pid_t pid = -1;
  int socket = -1;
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
  return SizePool(MachineMegabytes(), limits.workers, ProcessorCores(), needed);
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
  for (auto& worker : workers_) {
    if (worker->socket >= 0) ::close(worker->socket);  // an idle worker ends when its input ends
  }
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
  for (auto& worker : workers_) {
    if (worker->pid <= 0) continue;
    int status = 0;
    while (::waitpid(worker->pid, &status, WNOHANG) == 0) {
      worker->errors.Drain();  // what it prints on its way out must not block it
      if (Clock::now() > giveUp) {
        ::kill(worker->pid, SIGKILL);
        ::waitpid(worker->pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

bool WorkerPool::Start(Worker& worker) {
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
  int errorEnd = -1;
  if (!worker.errors.Open(errorEnd)) {
    ::close(sockets[0]);
    ::close(sockets[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errorEnd, STDERR_FILENO);
  const std::string memory = std::to_string(size_.memoryMegabytes);
  const std::string seconds = std::to_string(limits_.secondsPerPicture);
  const char* arguments[] = {limits_.program.c_str(), "--memory-mb", memory.c_str(), "--cpu-seconds",
                             seconds.c_str(), nullptr};
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, limits_.program.c_str(), &actions, nullptr,
                                   const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(sockets[1]);
  ::close(errorEnd);
  if (failed != 0) {
    ::close(sockets[0]);
    worker.errors.Close();
    return false;
  }
  worker.pid = pid;
  worker.socket = sockets[0];
  worker.job = nullptr;
  return WriteMessage(worker.socket, SetupMessage(settings_));
}

std::string WorkerPool::Retire(Worker& worker, const std::string& reason) {
  ::kill(worker.pid, SIGKILL);
  int status = 0;
  ::waitpid(worker.pid, &status, 0);
  ::close(worker.socket);
  worker.errors.Drain();
  const std::string why =
      reason.empty() ? EndReason(status, limits_.secondsPerPicture, worker.errors.LastLine()) : reason;
  worker.errors.Close();
  if (worker.job) {
    RemoveTemporaryFiles(*worker.job, worker.pid);
    for (const PictureTarget& target : worker.job->targets) {
      report_.Add(worker.job->source, target.path, why, ReportKind::Damaged);
    }
  }
  worker.pid = -1;
  worker.socket = -1;
  return why;
}

void WorkerPool::Replace(Worker& worker) {
  worker.job = nullptr;
  Retire(worker, "");
}

bool WorkerPool::Ask(const Message& request, Message& answer, std::string& failure) {
  if (workers_.empty()) workers_.push_back(std::make_unique<Worker>());
  Worker& worker = *workers_.front();
  if (worker.pid <= 0 && !Start(worker)) {
    if (worker.pid > 0) Retire(worker, "");
    failure = "cannot be read: the picture converter " + limits_.program + " cannot be started";
    return false;
  }
  const auto wallClock = std::chrono::seconds(4 * std::max(limits_.secondsPerPicture, 1));
  const Clock::time_point deadline = Clock::now() + wallClock;
  if (WriteMessage(worker.socket, request)) {
    for (;;) {
      std::vector<pollfd> waiting;
      AddToPoll(waiting, worker.socket, worker.errors);
      ::poll(waiting.data(), waiting.size(), 100);
      if (waiting[1].revents != 0) worker.errors.Drain();
      if (waiting[0].revents != 0) {
        if (ReadMessage(worker.socket, answer)) return true;
        break;
      }
      if (Clock::now() > deadline) {
        failure = std::string("is ") + kGivenUpReason + ": " +
                  Retire(worker, "the picture took longer than " + std::to_string(wallClock.count()) + " seconds");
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
  if (Ask(ThumbnailRequestMessage(request), answer, failure)) {
    if (ReadThumbnailReply(answer, reply)) {
      if (!reply.failure.empty() || !reply.warning.empty()) Replace(*workers_.front());
      return true;
    }
    failure = Lost(*workers_.front());
  }
  reply = {};
  reply.failure = failure;
  return false;
}

bool WorkerPool::CheckWatermark() {
  const std::string file = settings_.watermarkFile;
  if (file.empty()) return true;
  if (workers_.empty()) workers_.push_back(std::make_unique<Worker>());
  Worker& first = *workers_.front();
  if (first.pid <= 0 && !Start(first)) {
    if (first.pid > 0) Retire(first, "");
    return true;  // Convert names the missing converter for every picture
  }
  Message answer;
  std::string failure;
  PictureOutcome outcome;
  if (Ask(WatermarkCheckMessage(), answer, failure)) {
    if (ReadOutcome(answer, 0, outcome)) {
      if (HasFailure(outcome.problems)) Replace(first);
      for (ReportEntry& problem : outcome.problems) report_.Add(std::move(problem));
      return true;
    }
    failure = Lost(first);
  }
  // No worker may read it again: the ones started from now on get no watermark.
  if (first.pid > 0) Retire(first, "");
  settings_.watermarkFile.clear();
  report_.Add(file, "", "watermark not used: the file " + failure);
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
      if (worker->pid <= 0 && !Start(*worker)) {
        if (worker->pid > 0) Retire(*worker, "");
        startFailed = busy == 0;  // with none running, no worker can be started at all
        if (startFailed) break;
        continue;
      }
      const PictureJob& job = jobs[next++];
      worker->job = &job;
      worker->deadline = Clock::now() + wallClock;
      if (!WriteMessage(worker->socket, JobMessage(job))) {
        Retire(*worker, "");
        worker->job = nullptr;
        finished(job, std::vector<bool>(job.targets.size(), false));
        continue;
      }
      ++busy;
    }
    if (busy == 0) break;

    // Two entries per busy worker: its socket, then its standard error.
    std::vector<pollfd> waiting;
    std::vector<Worker*> owners;
    for (auto& worker : workers_) {
      if (!worker->job) continue;
      AddToPoll(waiting, worker->socket, worker->errors);
      owners.push_back(worker.get());
    }
    ::poll(waiting.data(), waiting.size(), 100);
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < owners.size(); ++i) {
      Worker& worker = *owners[i];
      const PictureJob& job = *worker.job;
      if (waiting[2 * i + 1].revents != 0) worker.errors.Drain();
      PictureOutcome outcome;
      if (waiting[2 * i].revents != 0) {
        Message message;
        if (ReadMessage(worker.socket, message) && ReadOutcome(message, job.targets.size(), outcome)) {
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

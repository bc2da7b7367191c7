// The worker side of the picture pool (see picture_worker.h).
#include "engine/picture_worker.h"

#include <sys/resource.h>

#include "engine/worker_protocol.h"
#include "model/project.h"

namespace engine {
namespace {

// The processor time limit counts from now: the kernel ends the process with
// SIGXCPU when this one picture uses more.
void LimitProcessorTimeFromNow(int seconds) {
  if (seconds <= 0) return;
  rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return;
  const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
  rlimit limit {};
  limit.rlim_cur = used + static_cast<rlim_t>(seconds);
  limit.rlim_max = RLIM_INFINITY;
  ::setrlimit(RLIMIT_CPU, &limit);
}

}  // namespace

int RunPictureWorker(int in, int out, int cpuSecondsPerPicture,
                     const std::function<void(const PictureJob&)>& beforeJob) {
  CProject project;
  Message message;
  if (!ReadMessage(in, message) || !ApplySetup(message, project)) return 2;
  project.PrepareWatermark();  // the run reported its problems already
  project.report.Clear();

  while (ReadMessage(in, message)) {
    PictureJob job;
    if (!ReadJob(message, job)) return 2;
    LimitProcessorTimeFromNow(cpuSecondsPerPicture);
    if (beforeJob) beforeJob(job);
    PictureOutcome outcome;
    outcome.written = project.ConvertPicture(job);
    outcome.problems = project.report.Entries();
    project.report.Clear();
    if (!WriteMessage(out, OutcomeMessage(outcome))) return 2;
  }
  project.ReleaseWatermark();
  return 0;
}

}  // namespace engine

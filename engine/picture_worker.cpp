// The worker side of the picture pool (see picture_worker.h).
#include "engine/picture_worker.h"

#include <sys/resource.h>

#include "engine/worker_protocol.h"
#include "model/project.h"
#include "model/source_image.h"
#include "model/thumbnail.h"

namespace engine {
namespace {

// The processor time limit counts from now: the kernel ends the process with
// SIGXCPU when this one picture uses more.
void LimitProcessorTimeFromNow(int seconds) {
  // A zero or negative allowance leaves the current limit in place.
  if (seconds <= 0) return;
  rusage usage {};
  // If the usage cannot be read, no limit is set.
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return;
  // Only whole seconds of user and system time are summed, so one is added to cover the dropped
  // fractions. For example, 12.7 s user and 3.4 s system give 15 + 1 = 16; with 30 seconds
  // allowed, the soft limit becomes 46.
  const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
  rlimit limit {};
  limit.rlim_cur = used + static_cast<rlim_t>(seconds);
  // Only the soft limit moves. An unlimited hard limit lets the next picture push the soft limit
  // later again.
  limit.rlim_max = RLIM_INFINITY;
  ::setrlimit(RLIMIT_CPU, &limit);
}

// The import's list thumbnail: the picture decoded small, turned by its marks.
ThumbnailReply MakeListThumbnail(const ThumbnailRequest& request) {
  ThumbnailReply reply;
  // The decode size comes from the box, so the loader can decode a reduced picture rather than the
  // full one.
  SourceImage image = LoadSourceImage(request.source, ThumbnailDecodeSize(request.boxWidth, request.boxHeight));
  if (!image.picture) {
    reply.failure = image.failure;
    return reply;
  }
  reply.warning = image.warning;
  const Bitmap thumbnail = MakeMarkedThumbnail(image.picture.get(), image.width, image.height, request.boxWidth,
                                               request.boxHeight,
                                               {request.rotation, request.flipHorizontal, request.flipVertical});
  // A missing thumbnail, or one that is not 32 bits per pixel, still returns the reply with the
  // warning but with no size and no pixels.
  if (!thumbnail || FreeImage_GetBPP(thumbnail.get()) != 32) return reply;
  reply.width = static_cast<std::int32_t>(FreeImage_GetWidth(thumbnail.get()));
  reply.height = static_cast<std::int32_t>(FreeImage_GetHeight(thumbnail.get()));
  // The rows are packed at width × 4 bytes each, in FreeImage's scan-line order.
  for (std::int32_t y = 0; y < reply.height; ++y) {
    reply.pixels.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(thumbnail.get(), y)),
                        static_cast<std::size_t>(reply.width) * 4);
  }
  return reply;
}

}  // namespace

// The first message must be the setup. After it, each message is either a thumbnail request or a
// picture job. The function returns 2 on a bad setup, an unreadable job or a failed write, and 0
// when messages stop arriving.
int RunPictureWorker(int in, int out, int cpuSecondsPerPicture,
                     const std::function<void(const PictureJob&)>& beforeJob) {
  CProject project;
  Message message;
  if (!ReadMessage(in, message) || !ApplySetup(message, project)) return 2;
  project.PrepareWatermark();  // the run reported its problems already
  // The report is emptied here so that each outcome carries only the problems of its own picture.
  project.report.Clear();

  while (ReadMessage(in, message)) {
    ThumbnailRequest request;
    if (ReadThumbnailRequest(message, request)) {
      // The limit is recomputed before each request, so every picture gets the full allowance on
      // top of the time already used.
      LimitProcessorTimeFromNow(cpuSecondsPerPicture);
      // The callback receives a job that carries only the thumbnail's source.
      if (beforeJob) beforeJob({request.source, 0, false, false, "", {}});
      if (!WriteMessage(out, ThumbnailReplyMessage(MakeListThumbnail(request)))) return 2;
      continue;
    }
    PictureJob job;
    // A message that is neither a thumbnail request nor a job ends the worker.
    if (!ReadJob(message, job)) return 2;
    LimitProcessorTimeFromNow(cpuSecondsPerPicture);
    if (beforeJob) beforeJob(job);
    PictureOutcome outcome;
    outcome.written = project.ConvertPicture(job);
    outcome.problems = project.report.Entries();
    // The report is cleared after each job so that problems do not carry over into the next
    // outcome.
    project.report.Clear();
    if (!WriteMessage(out, OutcomeMessage(outcome))) return 2;
  }
  project.ReleaseWatermark();
  return 0;
}

}  // namespace engine

// The pool of picture workers of one run: helper processes started with exec
// (galvora-worker), fed over sockets, each with a memory limit and a time limit
// per picture. A worker that crashes, hangs or runs out of its limits costs the
// picture it had, which goes into the run's report, and is replaced; so is a
// worker after any picture it reported a problem with, so that damage a
// decoder left behind cannot be blamed on the next picture. What a worker
// prints on its standard error is read by the pool and never reaches the
// terminal; the last line of a worker that ended explains its end.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/convert_settings.h"
#include "imaging/picture_job.h"
#include "imaging/pool_size.h"
#include "imaging/run_report.h"
#include "imaging/worker_protocol.h"

namespace imaging {

class WorkerPool {
 public:
  using Finished = std::function<void(const PictureJob&, const std::vector<bool>& written)>;

  // Every worker it starts converts by `settings`; problems go into `report`;
  // once `cancel` is set no new picture starts.
  WorkerPool(ConvertSettings settings, PoolLimits limits, RunReport& report, const std::atomic<bool>& cancel);
  ~WorkerPool();  // ends every worker and waits for it
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Converts the jobs on up to `workers` processes at once; `finished` is called
  // on this thread in the order pictures are done, problems go into the
  // report. Once cancelled no new picture starts and the ones running are
  // finished. False when cancelled before the end.
  bool Convert(const std::vector<PictureJob>& jobs, const Finished& finished);

  // The list thumbnail of one imported picture, made by the pool's first
  // worker. False, with `reply.failure` saying why, when the worker died or
  // overran its time on it, or the work was cancelled while it read (the
  // worker is ended then).
  bool MakeThumbnail(const ThumbnailRequest& request, ThumbnailReply& reply);

  // Has the pool's first worker read the run's watermark (before Convert), so
  // that its problems reach the report once. A watermark that crashes or hangs
  // the worker is reported and dropped from the settings the pool gives its
  // workers, so the pictures are made without it; false then.
  bool CheckWatermark();

 private:
  struct Worker;
  bool Start(Worker& worker);
  // Sends `request` to the first worker (started when needed) and waits for its
  // answer as long as a picture may take; false, with why the worker was
  // lost, when it gave none. The failure's kind is Damaged when the request
  // cost the worker, Other when no worker could be started.
  bool Ask(const Message& request, Message& answer, std::string& failure, ReportKind& failureKind);
  // Retires a worker that did not answer as asked; how it ended, to follow "the file".
  std::string Lost(Worker& worker);
  // Ends `worker`; the reason its picture is lost (`reason` or how it ended).
  std::string Retire(Worker& worker, const std::string& reason);
  // Ends an idle worker that reported a problem, so the next picture starts
  // in a fresh process.
  void Replace(Worker& worker);
  ConvertSettings settings_;
  PoolLimits limits_;
  PoolSize size_;
  RunReport& report_;
  const std::atomic<bool>& cancel_;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace imaging

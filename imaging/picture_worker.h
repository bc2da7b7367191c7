// The worker side of the picture pool: a process that converts one picture at
// a time for a run, so that a decoder that crashes, hangs or runs out of
// memory costs that picture and not the program.
#pragma once

#include <functional>

#include "imaging/picture_job.h"

namespace imaging {

// Reads the setup and then jobs from `in`, converts each, and writes its
// outcome to `out`, until the run closes its end. Each picture gets
// `cpuSecondsPerPicture` seconds of processor time (0: unlimited);
// `beforeJob` sees every job first. Returns the process's exit status.
int RunPictureWorker(int in, int out, int cpuSecondsPerPicture,
                     const std::function<void(const PictureJob&)>& beforeJob);

}  // namespace imaging

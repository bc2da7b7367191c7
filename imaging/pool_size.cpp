// Sizing the pool of picture workers (see pool_size.h).
#include "imaging/pool_size.h"

#include <algorithm>
#include <thread>

namespace imaging {

PoolSize SizePool(std::int64_t machineMegabytes, int requestedWorkers, int cores, std::int64_t neededMegabytes) {
  // `wanted` is the requested count, or the core count when none is requested, and never below 1.
  const int wanted = std::max(1, requestedWorkers > 0 ? requestedWorkers : cores);
  if (machineMegabytes <= 0) return {wanted, neededMegabytes};
  const std::int64_t half = machineMegabytes / 2;
  // For example, a 16384 MB machine needing 1000 MB per worker: half is 8192, so 8 fit. With 12
  // wanted, 8 workers run at 1024 MB each. When half is below the need, 1 worker runs with the
  // need.
  const int fitting = static_cast<int>(std::clamp<std::int64_t>(half / neededMegabytes, 1, wanted));
  return {fitting, std::max(neededMegabytes, half / fitting)};
}

int ProcessorCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when it cannot tell, which counts as one core.
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace imaging

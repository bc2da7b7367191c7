// Sizing the pool of picture workers (see pool_size.h).
#include "imaging/pool_size.h"

#include <unistd.h>

#include <algorithm>
#include <thread>

namespace imaging {

PoolSize SizePool(std::int64_t machineMegabytes, int requestedWorkers, int cores, std::int64_t neededMegabytes) {
  const int wanted = std::max(1, requestedWorkers > 0 ? requestedWorkers : cores);
  if (machineMegabytes <= 0) return {wanted, neededMegabytes};
  const std::int64_t half = machineMegabytes / 2;
  const int fitting = static_cast<int>(std::clamp<std::int64_t>(half / neededMegabytes, 1, wanted));
  return {fitting, std::max(neededMegabytes, half / fitting)};
}

std::int64_t MachineMegabytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::int64_t>(pages) * pageSize >> 20;
}

int ProcessorCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace imaging

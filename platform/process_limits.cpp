// Limits of the current process over setrlimit (see process_limits.h).
#include "platform/process_limits.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void LimitProcessorTimeFromNow(int seconds) {
  if (seconds <= 0) return;
  rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return;
  // The used time is rounded up by one second because only whole seconds are added. With 3.4 s
  // used and 10 given, the limit is 14 s, and the hard limit stays unlimited.
  const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
  rlimit limit {};
  limit.rlim_cur = used + static_cast<rlim_t>(seconds);
  limit.rlim_max = RLIM_INFINITY;
  ::setrlimit(RLIMIT_CPU, &limit);
}

void LimitAddressSpace(std::int64_t megabytes) {
  if (megabytes <= 0) return;
  // The shift by 20 turns megabytes into bytes, so 512 becomes 536870912. The soft and hard limits
  // are equal.
  const rlim_t bytes = static_cast<rlim_t>(megabytes) << 20;
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_AS, &limit);
}

std::int64_t MachineMegabytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // Either value may be unknown (-1 or 0), and that case yields 0.
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::int64_t>(pages) * pageSize >> 20;
}

}  // namespace platform

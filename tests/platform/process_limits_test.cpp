// The limits a process sets on itself, each tried in a child of the test so
// that the test program keeps its own; and the machine's memory.
#include "platform/process_limits.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <new>

namespace {

// The wait status of a forked child that runs `body` and exits with its result.
int StatusOfChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(ProcessLimits, OverrunningProcessorTimeEndsTheProcess) {
  const int status = StatusOfChild([] {
    platform::LimitProcessorTimeFromNow(1);
    volatile unsigned long spin = 0;
    for (;;) spin = spin + 1;
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXCPU);
}

TEST(ProcessLimits, NoLimitWithoutSeconds) {
  const int status = StatusOfChild([] {
    platform::LimitProcessorTimeFromNow(0);
    platform::LimitAddressSpace(0);
    return 7;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A sanitizer's shadow memory needs the whole address space.
TEST(ProcessLimits, AddressSpaceRefusesALargerAllocation) {
  const int status = StatusOfChild([] {
    platform::LimitAddressSpace(256);
    try {
      const std::unique_ptr<char[]> block(new char[std::size_t{1} << 30]);
      char* volatile kept = block.get();  // so that the allocation is not left out
      return kept ? 1 : 2;
    } catch (const std::bad_alloc&) {
      return 0;
    }
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST(ProcessLimits, ThisMachinesMemoryIsMeasured) { EXPECT_GT(platform::MachineMegabytes(), 0); }

}  // namespace

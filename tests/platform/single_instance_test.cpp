#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/test_support.h"

namespace {

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1); }
  testing_support::TempDir runtime_;
};

// Whether another process could take the lock right now.
bool OtherProcessCanAcquire(const std::string& name) {
  const pid_t child = fork();
  if (child == 0) _exit(platform::SingleInstanceLock::Acquire(name) ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SingleInstance, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  {
    auto first = platform::SingleInstanceLock::Acquire("GALVORA_TEST");
    ASSERT_TRUE(first);
    EXPECT_FALSE(OtherProcessCanAcquire("GALVORA_TEST"));
  }
  EXPECT_TRUE(OtherProcessCanAcquire("GALVORA_TEST"));
}

TEST_F(SingleInstance, CrashedHolderReleasesTheLock) {
  const pid_t holder = fork();
  if (holder == 0) {
    auto lock = platform::SingleInstanceLock::Acquire("GALVORA_CRASH");
    abort();
  }
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(platform::SingleInstanceLock::Acquire("GALVORA_CRASH"));
}

// A runtime folder that does not exist, or a lock file this user cannot open,
// says nothing about another copy: the start goes on.
TEST_F(SingleInstance, ALockFileThatCannotBeMadeDoesNotRefuseTheStart) {
  setenv("XDG_RUNTIME_DIR", (runtime_.path() + "missing").c_str(), 1);
  EXPECT_TRUE(platform::SingleInstanceLock::Acquire("GALVORA_NOWHERE"));
  EXPECT_TRUE(OtherProcessCanAcquire("GALVORA_NOWHERE"));
}

}  // namespace

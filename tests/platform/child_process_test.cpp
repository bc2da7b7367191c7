// A child process: how it ended (by itself, by a signal, killed), talking to
// it over its socket, what it printed on its standard error, and that none is
// left running or unwaited when its owner goes.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using platform::ChildProcess;
using platform::FileDescriptor;
using platform::ProcessEnd;

// How `child` ended, waited for at most ten seconds.
std::optional<ProcessEnd> EndOf(ChildProcess& child) {
  for (int i = 0; i < 1000; ++i) {
    if (std::optional<ProcessEnd> end = child.EndIfEnded()) return end;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// Everything written to `errorOutput` until its writer closes it.
std::string ReadToEnd(int errorOutput) {
  std::string text;
  char buffer[256];
  for (int rounds = 0; rounds < 100; ++rounds) {
    platform::WaitForInput({errorOutput}, 100);
    const std::optional<std::size_t> got = platform::ReadAvailable(errorOutput, buffer, sizeof buffer);
    if (got && *got == 0) break;
    if (got) text.append(buffer, *got);
  }
  return text;
}

TEST(ChildProcess, TellsHowItEnded) {
  const struct {
    const char* name;
    const char* script;
    bool kill;
    int exitStatus;
    int signal;
  } cases[] = {
      {"exits", "exit 3", false, 3, 0},
      {"crashes", "kill -SEGV $$", false, 0, SIGSEGV},
      {"overruns its processor time", "kill -XCPU $$", false, 0, SIGXCPU},
      {"is killed", "sleep 30", true, 0, SIGKILL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess child;
    FileDescriptor errorOutput;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", c.script}, errorOutput));
    EXPECT_TRUE(child.Running());
    const std::optional<ProcessEnd> end = c.kill ? child.Kill() : EndOf(child);
    ASSERT_TRUE(end);
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(end->exitStatus, c.exitStatus);
    EXPECT_EQ(end->signal, c.signal);
    EXPECT_EQ(end->OverranProcessorTime(), c.signal == SIGXCPU);
  }
}

TEST(ChildProcess, NamesTheSignalAsTheLibraryDoes) {
  EXPECT_EQ((ProcessEnd{0, SIGSEGV}.SignalText()), "Segmentation fault");
  EXPECT_EQ((ProcessEnd{0, SIGKILL}.SignalText()), "Killed");
}

TEST(ChildProcess, TalksOverItsSocketAndEndsWhenItsInputEnds) {
  ChildProcess child;
  FileDescriptor errorOutput;
  ASSERT_TRUE(child.Start({"/bin/cat"}, errorOutput));
  const std::string sent(100000, 'x');  // more than a socket holds at once
  std::thread writer([&] { EXPECT_EQ(platform::WriteAll(child.Socket(), sent), 0); });
  std::string echoed(sent.size(), '\0');
  EXPECT_TRUE(platform::ReadAll(child.Socket(), echoed.data(), echoed.size()));
  writer.join();
  EXPECT_EQ(echoed, sent);
  EXPECT_FALSE(child.EndIfEnded());
  child.CloseSocket();
  EXPECT_EQ(child.Socket(), -1);
  const std::optional<ProcessEnd> end = EndOf(child);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exitStatus, 0);
  EXPECT_EQ(end->signal, 0);
}

TEST(ChildProcess, ItsStandardErrorComesThroughThePipe) {
  ChildProcess child;
  FileDescriptor errorOutput;
  ASSERT_TRUE(child.Start({"/bin/sh", "-c", "echo 'last words' >&2; echo out"}, errorOutput));
  ASSERT_TRUE(errorOutput);
  EXPECT_EQ(ReadToEnd(errorOutput.get()), "last words\n");
  ASSERT_TRUE(EndOf(child));
}

TEST(ChildProcess, AMissingProgramIsNotStarted) {
  ChildProcess child;
  FileDescriptor errorOutput;
  EXPECT_FALSE(child.Start({"/nonexistent/program"}, errorOutput));
  EXPECT_FALSE(child.Start({}, errorOutput));
  EXPECT_FALSE(child.Running());
  EXPECT_FALSE(errorOutput);
  EXPECT_EQ(child.Socket(), -1);
  // Nothing to end: no signal goes anywhere.
  EXPECT_EQ(child.Kill().signal, 0);
  EXPECT_FALSE(child.EndIfEnded());
}

TEST(ChildProcess, OneStillRunningIsKilledAndWaitedForWhenItsOwnerGoes) {
  int id = -1;
  {
    ChildProcess child;
    FileDescriptor errorOutput;
    ASSERT_TRUE(child.Start({"/bin/sleep", "30"}, errorOutput));
    id = child.Id();
  }
  errno = 0;
  EXPECT_NE(::kill(id, 0), 0) << "neither running nor left as a zombie";
  EXPECT_EQ(errno, ESRCH);
}

// A child that asked to end with its parent gets SIGTERM when the parent goes.
// The test adopts the orphan (as a subreaper) so that it can see how it ended.
TEST(ChildProcess, AChildEndsWithItsParent) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t parent = ::fork();
  if (parent == 0) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (!platform::TerminateWithParent()) ::_exit(1);
      if (::write(ready[1], "r", 1) != 1) ::_exit(4);
      ::pause();
      ::_exit(2);
    }
    char byte = 0;
    ::_exit(::read(ready[0], &byte, 1) == 1 ? 0 : 3);  // goes once the child is set
  }
  int status = 0;
  ASSERT_EQ(::waitpid(parent, &status, 0), parent);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);
  const pid_t orphan = ::waitpid(-1, &status, 0);
  ASSERT_GT(orphan, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace

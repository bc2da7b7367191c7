// Child processes over posix_spawn (see child_process.h).
#include "platform/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Passed to posix_spawn so the child gets this process's environment.
extern char** environ;

namespace platform {
namespace {

// A signalled child reports exit status 0 and the signal number; otherwise it reports its exit
// status and signal 0.
ProcessEnd EndOf(int status) {
  if (WIFSIGNALED(status)) return {0, WTERMSIG(status)};
  return {WEXITSTATUS(status), 0};
}

// posix_spawn's file actions, destroyed with the object.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  void Redirect(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

bool ProcessEnd::OverranProcessorTime() const { return signal == SIGXCPU; }

std::string ProcessEnd::SignalText() const { return strsignal(signal); }

ChildProcess::~ChildProcess() {
  if (Running()) Kill();
}

// Fails without side effects while a child still runs, because id_ and socket_ are only set after
// posix_spawn succeeds.
bool ChildProcess::Start(const std::vector<std::string>& argv, FileDescriptor& errorOutput) {
  if (Running() || argv.empty()) return false;
  int sockets[2];
  // SOCK_CLOEXEC keeps both ends out of other children. Descriptors made by the dup2 actions do
  // not carry close-on-exec, so the child's 0 and 1 survive exec.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
  FileDescriptor ours(sockets[0]);
  const FileDescriptor theirs(sockets[1]);
  Pipe errors;
  if (!OpenPipe(errors)) return false;
  SpawnActions actions;
  // Both standard input and standard output go to the same socket end.
  actions.Redirect(theirs.get(), STDIN_FILENO);
  actions.Redirect(theirs.get(), STDOUT_FILENO);
  actions.Redirect(errors.writeEnd.get(), STDERR_FILENO);
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t id = -1;
  // posix_spawn, not posix_spawnp, so argv[0] is used as a path as it stands.
  if (::posix_spawn(&id, arguments[0], actions.get(), nullptr, arguments.data(), environ) != 0) return false;
  id_ = id;
  socket_ = std::move(ours);
  errorOutput = std::move(errors.readEnd);
  return true;
}

// With WNOHANG, waitpid returns 0 while the child runs. Once it has been reaped, id_ becomes -1 so
// the child is never waited for twice.
std::optional<ProcessEnd> ChildProcess::EndIfEnded() {
  if (!Running()) return std::nullopt;
  int status = 0;
  if (::waitpid(id_, &status, WNOHANG) == 0) return std::nullopt;
  id_ = -1;
  return EndOf(status);
}

// After SIGKILL the blocking wait is retried on EINTR. A child that had already exited is reaped
// here with its own status. The socket is closed even when no child is running.
ProcessEnd ChildProcess::Kill() {
  ProcessEnd end;
  if (Running()) {
    ::kill(id_, SIGKILL);
    int status = 0;
    while (::waitpid(id_, &status, 0) < 0 && errno == EINTR) {
    }
    id_ = -1;
    end = EndOf(status);
  }
  socket_.Close();
  return end;
}

// The parent is checked after prctl: a getppid of 1 means this process was re-parented, so a
// parent that died just before the call is still caught.
bool TerminateWithParent() {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  return ::getppid() != 1;
}

}  // namespace platform

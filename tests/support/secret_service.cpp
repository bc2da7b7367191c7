// The bus runs with a config of its own that activates nothing, so that the
// only Secret Service on it is the one started here, unlocked from stdin.
#include "support/secret_service.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/password_keyring.h"

namespace testing_support {
namespace {

// The daemons' chatter goes to `log`, not into the test's output.
pid_t Spawn(const std::vector<std::string>& arguments, int input, const std::string& log) {
  // In the child, stdin comes from `input` when one is given, and both output streams go to the
  // log, opened for appending so that both daemons can share it; execv does no PATH search, so
  // arguments[0] must be a full path.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (input >= 0) ::dup2(input, STDIN_FILENO);
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (output >= 0) ::dup2(output, STDOUT_FILENO), ::dup2(output, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // The parent gets the child's pid, or -1 when fork fails, which End then ignores.
  return pid;
}

void End(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  // Reset so that a second End on the same variable does nothing.
  pid = -1;
}

template <typename Ready>
bool WaitFor(Ready ready) {
  // Up to 200 polls 50 ms apart: about ten seconds before giving up.
  for (int i = 0; i < 200; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

SecretService::SecretService() {
  constexpr const char* kBus = "/usr/bin/dbus-daemon";
  constexpr const char* kKeyring = "/usr/bin/gnome-keyring-daemon";
  if (::access(kBus, X_OK) != 0 || ::access(kKeyring, X_OK) != 0) {
    whyNot_ = "no dbus-daemon or gnome-keyring-daemon (Debian's dbus-daemon and gnome-keyring)";
    return;
  }
  const std::string socket = dir_ / "bus";
  std::filesystem::create_directories(dir_ / "data");
  std::filesystem::create_directories(dir_ / "run");
  // Replaces the runtime folder's rights with the owner's alone.
  std::filesystem::permissions(dir_ / "run", std::filesystem::perms::owner_all);
  WriteBytes(dir_ / "bus.conf",
             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
             "<busconfig><type>session</type><listen>unix:path=" + socket + "</listen>\n"
             "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
  ::setenv("XDG_DATA_HOME", folder().c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  // The environment is set before either daemon is spawned, so both inherit the test bus and the
  // test folders.
  bus_ = Spawn({kBus, "--nofork", "--config-file=" + (dir_ / "bus.conf")}, -1, dir_ / "log");
  if (!WaitFor([&] { return std::filesystem::exists(socket); })) {
    whyNot_ = "the session bus did not start";
    return;
  }
  // The login keyring's password (none) on stdin, then its end.
  int pipe[2];
  // dup2 clears close-on-exec on the daemon's stdin, while the write end closes at exec in the
  // child, so the parent's close of it below is what ends the input.
  if (::pipe2(pipe, O_CLOEXEC) != 0) {  // the daemon must see the end of its input
    whyNot_ = "no pipe";
    return;
  }
  keyring_ = Spawn({kKeyring, "--foreground", "--components=secrets", "--unlock"}, pipe[0], dir_ / "log");
  ::close(pipe[0]);
  // With no password at all it would make no login keyring.
  constexpr std::string_view kKeyringPassword = "galvora-test";
  // The pipe is closed whatever the write returned, so the daemon is never left waiting for more
  // input.
  const bool sent = ::write(pipe[1], kKeyringPassword.data(), kKeyringPassword.size()) ==
                    static_cast<ssize_t>(kKeyringPassword.size());
  ::close(pipe[1]);
  if (!sent) {
    whyNot_ = "the keyring's password could not be handed over";
    return;
  }
  const platform::PasswordPlace probe{"sftp", "probe.invalid", 22, "probe"};
  // Any lookup that returns without a KeyringError shows the service answers on the test bus.
  if (!WaitFor([&] {
        try {
          platform::LookupPassword(probe);
          return true;
        } catch (const platform::KeyringError&) {
          return false;
        }
      })) {
    // The daemons keep running after this failure; the destructor ends them.
    whyNot_ = "gnome-keyring-daemon did not answer on the test's bus";
  }
}

SecretService::~SecretService() {
  // The keyring goes first, while its bus still exists.
  End(keyring_);
  End(bus_);
}

}  // namespace testing_support

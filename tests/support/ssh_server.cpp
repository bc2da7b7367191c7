// The test's sshd: keys made with ssh-keygen, a config of its own, run in the
// foreground as a child and ended with SIGTERM.
#include "support/ssh_server.h"

#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/loopback_port.h"

namespace testing_support {
namespace {

constexpr const char* kSshd = "/usr/sbin/sshd";

}  // namespace

SshServer::SshServer() {
  if (::access(kSshd, X_OK) != 0) {
    whyNot_ = "no sshd at /usr/sbin/sshd (Debian's openssh-server)";
    return;
  }
  int status = -1;
  // The commands are chained with &&, so status is nonzero at the first failure; both keys get an
  // empty passphrase, and the authorized keys are a copy of the user key's public half.
  RunCommand("ssh-keygen -q -t ed25519 -N '' -f " + ShellQuote(dir_ / "host_key") + " && ssh-keygen -q -t ed25519 -N '' -f " +
                 ShellQuote(dir_ / "user_key") + " && cp " + ShellQuote(dir_ / "user_key.pub") + " " +
                 ShellQuote(dir_ / "authorized_keys") + " 2>&1",
             &status);
  if (status != 0) {
    whyNot_ = "ssh-keygen failed";
    return;
  }
  const std::string line = RunCommand("ssh-keygen -lf " + ShellQuote(dir_ / "host_key.pub"));
  // For a line such as "256 SHA256:abc user@host (ED25519)" this keeps the second field,
  // "SHA256:abc".
  fingerprint_ = line.substr(line.find(' ') + 1);
  fingerprint_ = fingerprint_.substr(0, fingerprint_.find(' '));
  // The port is chosen once, so Start after Stop listens on the same port.
  port_ = FreeLoopbackPort();
  // StrictModes no keeps sshd from rejecting the key files over the temporary folder's ownership
  // or modes.
  WriteBytes(dir_ / "sshd_config",
             "Port " + std::to_string(port_) + "\nListenAddress 127.0.0.1\nHostKey " + (dir_ / "host_key") +
                 "\nAuthorizedKeysFile " + (dir_ / "authorized_keys") +
                 "\nPubkeyAuthentication yes\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                 "StrictModes no\nUsePAM no\nPermitRootLogin prohibit-password\nPidFile " +
                 (dir_ / "sshd.pid") + "\nSubsystem sftp internal-sftp\nLogLevel VERBOSE\n");
  // Privilege separation wants its empty folder.
  std::error_code error;
  // Errors are ignored here; a failed start reports the sshd log instead.
  std::filesystem::create_directories("/run/sshd", error);
  if (!Start()) whyNot_ = "sshd did not start: " + ReadBytes(dir_ / "log");
}

SshServer::~SshServer() { Stop(); }

std::string SshServer::user() const {
  const passwd* entry = ::getpwuid(::getuid());
  // Falls back to "root" when the uid has no passwd entry.
  return entry ? entry->pw_name : "root";
}

bool SshServer::Start() {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::execl(kSshd, kSshd, "-D", "-f", (dir_ / "sshd_config").c_str(), "-E", (dir_ / "log").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Up to 100 checks 50 ms apart, about five seconds; a child that has already exited ends the
  // wait early.
  for (int i = 0; i < 100 && pid_ > 0; ++i) {
    if (LoopbackPortAccepts(port_)) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop();
  return false;
}

void SshServer::Stop() {
  if (pid_ <= 0) return;
  // Its sessions first, so that open connections drop as a server's would.
  RunCommand("pkill -KILL -P " + std::to_string(pid_) + " 2>/dev/null; true");
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace testing_support

// The test's pure-ftpd: a virtual user in a password database of its own,
// mapped to "nobody", in a folder everyone may write; run in the foreground
// as a child and ended with SIGTERM.
#include "support/ftp_server.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/loopback_port.h"

namespace testing_support {
namespace {

constexpr const char* kPureFtpd = "/usr/sbin/pure-ftpd";

}  // namespace

FtpServer::FtpServer(const std::string& password) {
  if (::access(kPureFtpd, X_OK) != 0) {
    whyNot_ = "no pure-ftpd at /usr/sbin/pure-ftpd (Debian's pure-ftpd)";
    return;
  }
  if (::geteuid() != 0) {
    whyNot_ = "pure-ftpd needs root to switch to its virtual user";
    return;
  }
  std::filesystem::create_directories(root());
  ::chmod(dir_.path().c_str(), 0777);
  ::chmod(root().c_str(), 0777);
  int status = -1;
  const std::string output = RunCommand(
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 -subj /CN=127.0.0.1 -keyout " + ShellQuote(dir_ / "key.pem") +
          " -out " + ShellQuote(dir_ / "cert.pem") + " 2>&1 && cat " + ShellQuote(dir_ / "key.pem") + " " +
          ShellQuote(dir_ / "cert.pem") + " > " + ShellQuote(dir_ / "server.pem") + " && printf '%s\\n%s\\n' " +
          ShellQuote(password) + " " + ShellQuote(password) + " | pure-pw useradd anna -u nobody -g nogroup -d " +
          ShellQuote(root()) + " -f " + ShellQuote(dir_ / "passwd") + " 2>&1",
      &status);
  // pure-pw's hash is made slow on purpose (seconds a login); a SHA-512 crypt
  // keeps the tests' many logins quick.
  if (status == 0) {
    const std::string hash = RunCommand("openssl passwd -6 " + ShellQuote(password) + " | tr -d '\\n'");
    std::string line = ReadBytes(dir_ / "passwd");
    const std::size_t start = line.find(':') + 1;
    line.replace(start, line.find(':', start) - start, hash);
    WriteBytes(dir_ / "passwd", line);
    RunCommand("pure-pw mkdb " + ShellQuote(dir_ / "users.pdb") + " -f " + ShellQuote(dir_ / "passwd") + " 2>&1",
               &status);
  }
  if (status != 0) {
    whyNot_ = "the server's certificate or user could not be made: " + output;
    return;
  }
  pin_ = "sha256//" + RunCommand("openssl x509 -in " + ShellQuote(dir_ / "cert.pem") +
                                 " -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | "
                                 "base64 | tr -d '\\n'");
  port_ = FreeLoopbackPort();
  const int passive = FreeLoopbackPort();
  const std::string listen = "127.0.0.1," + std::to_string(port_);
  const std::string passiveRange = std::to_string(passive) + ":" + std::to_string(passive + 20);
  const std::string database = "puredb:" + (dir_ / "users.pdb");
  const std::string certificate = dir_ / "server.pem";
  pid_ = ::fork();
  if (pid_ == 0) {
    // -Y 1: TLS offered, plain FTP allowed; -E: no anonymous login; -A: users
    // kept in their folder; -H: no name lookups.
    ::execl(kPureFtpd, kPureFtpd, "-S", listen.c_str(), "-l", database.c_str(), "-Y", "1", "-2",
            certificate.c_str(), "-E", "-A", "-H", "-p", passiveRange.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 100; ++i) {
    if (LoopbackPortAccepts(port_)) return;
    int exited = 0;
    if (::waitpid(pid_, &exited, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  whyNot_ = "pure-ftpd did not start";
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

FtpServer::~FtpServer() {
  if (pid_ <= 0) return;
  RunCommand("pkill -KILL -P " + std::to_string(pid_) + " 2>/dev/null; true");
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support

// A real OpenSSH server for the publishing tests: its own host key, one user
// key for the login, a free port on the loopback interface. Started by the
// test and stopped with it; Running() is false where no sshd can start here.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/test_support.h"

namespace testing_support {

class SshServer {
 public:
  SshServer();
  ~SshServer();
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  bool Running() const { return pid_ > 0; }
  const std::string& whyNot() const { return whyNot_; }
  int port() const { return port_; }
  // "SHA256:…" of the host key, as ssh-keygen -l shows it.
  const std::string& fingerprint() const { return fingerprint_; }
  // The private key that logs in as the user running the tests.
  std::string userKey() const { return dir_ / "user_key"; }
  std::string user() const;
  // Stops the server at once (the connection drops), or starts it again on the same port.
  void Stop();
  bool Start();

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string fingerprint_;
  std::string whyNot_;
};

}  // namespace testing_support

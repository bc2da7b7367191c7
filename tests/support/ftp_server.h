// A real FTP server with TLS for the publishing tests (Debian's pure-ftpd):
// one virtual user with a password, a self-signed certificate made for the
// test, plain FTP allowed beside FTPS. Started by the test and stopped with
// it; Running() is false where it cannot start here (it needs root).
#pragma once

#include <sys/types.h>

#include <string>

#include "support/test_support.h"

namespace testing_support {

class FtpServer {
 public:
  explicit FtpServer(const std::string& password);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  bool Running() const { return pid_ > 0; }
  const std::string& whyNot() const { return whyNot_; }
  int port() const { return port_; }
  std::string user() const { return "anna"; }
  // The user's folder on this machine, which the server shows as "/".
  std::string root() const { return dir_ / "root"; }
  // "sha256//…" of the certificate's public key, as publishing accepts it.
  const std::string& pin() const { return pin_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string pin_;
  std::string whyNot_;
};

}  // namespace testing_support

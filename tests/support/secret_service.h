// A real desktop keyring for the tests: a D-Bus session bus of its own with
// gnome-keyring's Secret Service on it, its "login" keyring made and
// unlocked with a fixed password in a temporary folder. The test process's environment
// points at it from construction on (children inherit it). GLib keeps one
// session bus per process, so a test program starts one of these at most.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/test_support.h"

namespace testing_support {

class SecretService {
 public:
  SecretService();
  ~SecretService();
  SecretService(const SecretService&) = delete;
  SecretService& operator=(const SecretService&) = delete;

  bool Running() const { return whyNot_.empty(); }
  const std::string& whyNot() const { return whyNot_; }
  // The keyring's files: what a test looks into for a password that must not be there in the clear.
  std::string folder() const { return dir_ / "data"; }

 private:
  TempDir dir_;
  pid_t bus_ = -1, keyring_ = -1;
  std::string whyNot_;
};

}  // namespace testing_support

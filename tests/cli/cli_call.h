// Calls of the real galvora-cli from the tests, with everything it prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace cli_testing {

inline const std::string kCli = std::string(GALVORA_BINARY_DIR) + "/galvora-cli";

struct Result {
  int status = 0;
  std::string output;  // stdout and stderr together
};

// galvora-cli with `arguments` (shell words) run in `folder`. A call that hangs
// is ended after five minutes, so that it fails its test instead of stopping it.
inline Result RunCli(const std::string& folder, const std::string& arguments) {
  Result result;
  result.output = testing_support::RunCommand(
      "cd " + testing_support::ShellQuote(folder) + " && timeout 300 " + kCli + " " + arguments + " 2>&1",
      &result.status);
  return result;
}

// A test of galvora-cli with a home of its own, so that the settings file and
// the default project folder are the test's, and a folder `dir_` in which the
// calls run.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOME", home_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  }

  // Runs in `dir_` unless `folder` names another.
  Result Run(const std::string& arguments, const std::string& folder = "") {
    return RunCli(folder.empty() ? dir_.path() : folder, arguments);
  }

  testing_support::TempDir home_;
  testing_support::TempDir dir_;
};

}  // namespace cli_testing

// Calls of the real galvora-cli from the tests, with everything it prints.
#pragma once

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

}  // namespace cli_testing

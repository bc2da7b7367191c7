// The options of galvora-cli: their table (which --help prints) and the parser
// that turns argv into named values and input paths. It checks the form of the
// call only; what the values mean is checked when they are applied.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

struct OptionSpec {
  std::string_view name;      // without the leading "--"
  std::string_view argument;  // empty for a switch
  std::string_view help;
};

struct OptionGroup {
  std::string_view title;
  std::vector<OptionSpec> options;
};

const std::vector<OptionGroup>& OptionTable();

// A call that is not of the tool's form: unknown option, missing value, ...
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  std::vector<std::pair<std::string, std::string>> options;  // in the order given
  std::vector<std::string> inputs;

  bool Has(std::string_view name) const;
  // The last value given for the option.
  std::optional<std::string> Value(std::string_view name) const;
};

// Accepts "--name value", "--name=value" and "--" before inputs that start with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();

}  // namespace cli

// Applies galvora-cli's options to the page values of a project whose template
// is already chosen, with the same ranges and locks as the window's pages.
#pragma once

#include <string>

#include "cli/command_line.h"

class CProject;

namespace cli {

// A value that cannot be used: out of range, locked by the template, malformed.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The number of --type, checked against the template catalogue; without
// --type the first web album, with one line on stderr saying so.
std::int32_t ChooseProjectType(const CommandLine& line, CProject& project);

// Every setting option, after the template has been applied.
void ApplyOptions(const CommandLine& line, CProject& project);

}  // namespace cli

// One galvora-cli job from a parsed command line to its exit status.
#pragma once

#include "cli/command_line.h"

class CProject;

namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;

// Sets up `project` from the options and inputs, then generates (or, with
// --dry-run, lists) the output. Throws UsageError or OptionError before anything
// is written.
int RunJob(const CommandLine& line, CProject& project);

// The catalogue as an indented tree of numbers and labels.
void PrintTemplates(const CProject& project);

}  // namespace cli

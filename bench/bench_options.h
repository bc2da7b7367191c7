// The command lines of the benchmark programs: --help, at most one argument of
// their own (a folder, a count) and options that each take a value. Anything
// else is refused with the usage, as galvora-cli refuses it, so that a typo
// never becomes a folder name.
#pragma once

#include <map>
#include <string>
#include <vector>

struct BenchCommandLine {
  std::string argument;                       // empty when none was given
  std::map<std::string, std::string> values;  // by option name, with its "--"

  // The value of `option` as a whole number of at least `minimum`, or
  // `fallback` when the option was not given; ends the program when malformed.
  int Number(const std::string& option, int minimum, int fallback) const;
};

// `text` (the value of `what`) as a whole number of at least `minimum`; ends
// the program with the usage when it is not one.
int WholeNumber(const std::string& what, const std::string& text, int minimum);

// Reads argv. `options` are the names ("--rounds") that take a value; `help`
// is printed, starting with the usage line, for --help or -h (exit status 0);
// its first line is printed with the reason for a call that does not fit
// (exit status 2).
BenchCommandLine ReadBenchCommandLine(int argc, char** argv, const std::vector<std::string>& options,
                                      const std::string& help);

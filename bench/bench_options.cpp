// The command lines of the benchmark programs (see bench_options.h).
#include "bench/bench_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// ReadBenchCommandLine fills this, and Refuse prints it, so a program reads its command line
// before it calls WholeNumber.
std::string g_usage;  // the first line of the running program's help

// Exit status 2 for a command line that does not fit, set apart from the 0 that --help gives.
[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "%s\n%s (see --help)\n", why.c_str(), g_usage.c_str());
  std::exit(2);
}

}  // namespace

int WholeNumber(const std::string& what, const std::string& text, int minimum) {
  int number = 0;
  // from_chars must consume the whole text, so "12x" stops at x and is refused. So are "" and
  // "+5", which from_chars does not accept, "-3" under a minimum of 1, and numbers beyond int,
  // which give result_out_of_range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < minimum)
    Refuse(what + " needs a whole number of at least " + std::to_string(minimum) + ", not \"" + text + "\"");
  return number;
}

int BenchCommandLine::Number(const std::string& option, int minimum, int fallback) const {
  const auto found = values.find(option);
  return found == values.end() ? fallback : WholeNumber(option, found->second, minimum);
}

BenchCommandLine ReadBenchCommandLine(int argc, char** argv, const std::vector<std::string>& options,
                                      const std::string& help) {
  // The help up to its first newline; with no newline, find gives npos and substr keeps the whole
  // text.
  g_usage = help.substr(0, help.find('\n'));
  BenchCommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(help.c_str(), stdout);
      std::exit(0);
    }
    // A lone "-" is taken as the argument, not as an option. Every option takes the next word as
    // its value, even one that starts with '-'.
    if (word.size() > 1 && word.front() == '-') {
      if (std::find(options.begin(), options.end(), word) == options.end()) Refuse("unknown option " + word);
      if (i + 1 >= argc) Refuse(word + " needs a value");
      line.values[word] = argv[++i];
      continue;
    }
    // A second plain word is refused instead of replacing the first.
    if (!line.argument.empty()) Refuse("one argument only, not \"" + line.argument + "\" and \"" + word + "\"");
    line.argument = word;
  }
  return line;
}

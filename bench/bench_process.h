// Child processes of the benchmark programs: run with their output into
// files, so that progress arrives as plain lines and nothing blocks on a pipe.
#pragma once

#include <chrono>
#include <functional>
#include <string>

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// The whole file, empty when it cannot be read.
std::string ReadText(const std::string& path);

struct ChildRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  double seconds = 0;
  std::string out, err;
};

// Forks, sends stdout and stderr to files in `scratch` and calls `exec` in
// the child, which replaces it with the program to run; waits for it.
// Ends the benchmark when no child can be started.
ChildRun RunChild(const std::string& scratch, const std::function<void()>& exec);

// Child processes of the benchmark programs (see bench_process.h).
#include "bench/bench_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string ReadText(const std::string& path) {
  // Binary mode keeps the bytes as written.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

ChildRun RunChild(const std::string& scratch, const std::function<void()>& exec) {
  const std::string outPath = scratch + "child-out.txt", errPath = scratch + "child-err.txt";
  const auto start = BenchClock::now();
  const pid_t child = fork();
  // In the child: redirect stdout and stderr to the files, then let exec replace the process.
  if (child == 0) {
    // O_TRUNC makes each run's files replace those of the previous child in the same scratch
    // folder.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit rather than exit, so the child does not run the parent's atexit handlers or flush its
    // copied stdio buffers; 127 also marks an exec that returned.
    if (out < 0 || err < 0) _exit(127);
    dup2(out, STDOUT_FILENO), dup2(err, STDERR_FILENO);
    close(out), close(err);
    exec();
    _exit(127);
  }
  int status = 0;
  // waitpid blocks until the child ends, so both files are complete before they are read below.
  if (child < 0 || waitpid(child, &status, 0) != child) {
    std::perror("starting a child process");
    std::exit(1);
  }
  ChildRun run;
  run.seconds = SecondsSince(start);
  // For example, a child ended by signal 9 reports 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  return run;
}

// galvora-worker: converts pictures for a run of galvora or galvora-cli, one
// at a time, over its standard input and output. Started by the run's pool
// with its limits; never by hand.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/memory_tuning.h"
#include "imaging/picture_worker.h"
#include "imaging/bitmap.h"
#include "platform/child_process.h"
#include "platform/process_limits.h"
#include "platform/temporary_file.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizer = true;  // its shadow memory needs the whole address space
#else
constexpr bool kSanitizer = false;
#endif

void OnTerminate(int) {
  platform::RemoveTemporaryFilesNow();
  _exit(143);
}

#ifdef GALVORA_WORKER_TEST_TRIGGERS
// Test build only: file names that make the worker fail as a damaged file can.
// A crash says a last word first, as glibc does on a broken heap; a poisoned
// picture breaks its process for the next picture, as a heap corruption can.
void TestTriggers(const imaging::PictureJob& job) {
  static bool poisoned = false;
  if (poisoned || job.source.find("crash-trigger") != std::string::npos) {
    std::fputs(poisoned ? "test trigger: poisoned by an earlier picture\n" : "test trigger: crash\n", stderr);
    ::signal(SIGSEGV, SIG_DFL);  // the same end under a sanitizer, which would catch it
    ::raise(SIGSEGV);
  }
  if (job.source.find("poison-trigger") != std::string::npos) poisoned = true;
  if (job.source.find("hang-trigger") != std::string::npos) {
    for (;;) ::pause();
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  long long memoryMegabytes = 0;
  int cpuSeconds = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--memory-mb") memoryMegabytes = std::atoll(argv[i + 1]);
    if (option == "--cpu-seconds") cpuSeconds = std::atoi(argv[i + 1]);
  }
  // The run's process decides: Ctrl-C in a terminal reaches the whole group,
  // and the run lets each worker finish its picture. The worker goes when the
  // run goes.
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGTERM, OnTerminate);
  if (!platform::TerminateWithParent()) return 0;
  if (!kSanitizer) platform::LimitAddressSpace(memoryMegabytes);

  FreeImageLibrary library;
  imaging::TuneMemoryForPictures();
#ifdef GALVORA_WORKER_TEST_TRIGGERS
  return imaging::RunPictureWorker(STDIN_FILENO, STDOUT_FILENO, cpuSeconds, TestTriggers);
#else
  return imaging::RunPictureWorker(STDIN_FILENO, STDOUT_FILENO, cpuSeconds, nullptr);
#endif
}

// A helper program run by this process and talked to over a socket, and the
// helper's side of that bond.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_descriptor.h"

namespace platform {

// How a child process ended.
struct ProcessEnd {
  int exitStatus = 0;  // when it exited by itself
  int signal = 0;      // the signal that ended it; 0 when it exited
  // Ended by the kernel for using more processor time than its limit allowed.
  bool OverranProcessorTime() const;
  // The signal as the C library words it ("Segmentation fault").
  std::string SignalText() const;
};

// A child started from an argument vector (never through a shell) with this
// process's environment: its standard input and output are one socket whose
// other end this object keeps, its standard error a pipe. One that still runs
// when the object goes is killed; every child is waited for, so none is left
// as a zombie.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0], a path (PATH is not searched). `errorOutput` receives the
  // read end of the child's standard error, which does not wait on reads.
  // False when it cannot be started; nothing is left open then.
  bool Start(const std::vector<std::string>& argv, FileDescriptor& errorOutput);
  // Started and not yet waited for.
  bool Running() const { return id_ > 0; }
  int Id() const { return id_; }
  // This process's end of the child's standard input and output; -1 once closed.
  int Socket() const { return socket_.get(); }
  // Closes this process's end: a child that reads until its input ends then ends.
  void CloseSocket() { socket_.Close(); }
  // How it ended, once it has; nothing while it runs or when it is not running.
  std::optional<ProcessEnd> EndIfEnded();
  // Ends it at once (SIGKILL), waits for it and closes the socket: how it
  // ended, which is its own end if that came first.
  ProcessEnd Kill();

 private:
  int id_ = -1;
  FileDescriptor socket_;
};

// For a child: has the kernel end this process (SIGTERM) when its parent
// ends. False when the parent has already gone.
bool TerminateWithParent();

}  // namespace platform

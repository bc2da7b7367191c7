// What a worker process writes to its standard error, read from a pipe
// without waiting and kept only in its last few kilobytes: the libraries'
// chatter of a worker never reaches the terminal, and a worker that crashes
// can be explained by what it printed last (glibc's "malloc(): corrupted ...").
#pragma once

#include <string>

#include "platform/file_descriptor.h"

namespace imaging {

class ErrorTail {
 public:
  // Reads from `readEnd` (one that does not wait) from now on, with nothing
  // kept of before.
  void Open(platform::FileDescriptor readEnd);
  // The end to poll; -1 once the writer has gone or before Open.
  int Fd() const { return fd_.get(); }
  // Reads what has arrived (up to 64 KB a call); closes the pipe at its end.
  void Drain();
  // The last line written, without control characters, at most a few hundred bytes.
  std::string LastLine() const;
  void Close();

 private:
  platform::FileDescriptor fd_;
  std::string text_;
};

}  // namespace imaging

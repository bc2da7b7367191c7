// What a worker process writes to its standard error, read from a pipe
// without waiting and kept only in its last few kilobytes: the libraries'
// chatter of a worker never reaches the terminal, and a worker that crashes
// can be explained by what it printed last (glibc's "malloc(): corrupted ...").
#pragma once

#include <string>

namespace imaging {

class ErrorTail {
 public:
  ErrorTail() = default;
  ~ErrorTail();
  ErrorTail(const ErrorTail&) = delete;
  ErrorTail& operator=(const ErrorTail&) = delete;

  // A new, empty pipe; `writeEnd` (closed on exec) is for the child's
  // standard error, and the caller closes it once the child has it.
  bool Open(int& writeEnd);
  // The end to poll; -1 once the writer has gone or before Open.
  int Fd() const { return fd_; }
  // Reads what has arrived (up to 64 KB a call); closes the pipe at its end.
  void Drain();
  // The last line written, without control characters, at most a few hundred bytes.
  std::string LastLine() const;
  void Close();

 private:
  int fd_ = -1;
  std::string text_;
};

}  // namespace imaging

// A file written under a temporary name beside its final one and renamed into
// place when complete, so that no half-written file ever carries a final name.
// Every temporary name in use is also kept in a process-wide table that a signal
// handler can clear (RemoveTemporaryFilesNow) before the process ends at once.
#pragma once

#include <string>

namespace platform {

class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& finalPath);
  ~TemporaryFile();  // removes the temporary file unless it was committed
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return temporaryPath_; }
  // Renames the temporary file to the final path.
  bool Commit();

 private:
  std::string finalPath_;
  std::string temporaryPath_;
  int slot_ = -1;
  bool committed_ = false;
};

// Unlinks every temporary file still in use. Async-signal-safe.
void RemoveTemporaryFilesNow();

}  // namespace platform

// A lock on a folder itself, so that two runs never write into one output
// folder at once. It is an flock on the folder's own descriptor: no lock file
// lies among the outputs, and the kernel releases it when the holder ends,
// even after a crash.
#pragma once

#include <string>

#include "platform/file_descriptor.h"

namespace platform {

class FolderLock {
 public:
  enum class Result { Locked, HeldElsewhere, Failed };

  // Takes the lock of `folder` without waiting. Failed: the folder cannot be
  // opened; errno says why.
  Result TryLock(const std::string& folder);
  bool Held() const { return static_cast<bool>(fd_); }

 private:
  FileDescriptor fd_;
};

}  // namespace platform

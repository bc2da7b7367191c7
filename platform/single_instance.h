// One running copy per user: an flock on a lock file in the runtime folder.
// The kernel releases it when the holder ends, even after a crash.
#pragma once

#include <optional>
#include <string>

#include "platform/file_descriptor.h"

namespace platform {

class SingleInstanceLock {
 public:
  // Nothing when another process holds the lock of that name. When the lock
  // file cannot be made, a lock that holds nothing: no other copy is known.
  static std::optional<SingleInstanceLock> Acquire(const std::string& name);

  static std::string LockPath(const std::string& name);

 private:
  explicit SingleInstanceLock(FileDescriptor fd) : fd_(std::move(fd)) {}
  FileDescriptor fd_;
};

}  // namespace platform

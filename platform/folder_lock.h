// A lock on a folder itself, so that two runs never write into one output
// folder at once. It is an flock on the folder's own descriptor: no lock file
// lies among the outputs, and the kernel releases it when the holder ends,
// even after a crash.
#pragma once

#include <string>

namespace platform {

class FolderLock {
 public:
  enum class Result { Locked, HeldElsewhere, Failed };

  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Takes the lock of `folder` without waiting. Failed: the folder cannot be
  // opened; errno says why.
  Result TryLock(const std::string& folder);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform

// The folder lock: an exclusive flock on a descriptor of the folder.
#include "platform/folder_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

namespace platform {

FolderLock::Result FolderLock::TryLock(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return Result::Failed;
  if (const int error = LockExclusively(fd.get()); error != 0) {
    fd.Close();
    errno = error;
    return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
  }
  fd_ = std::move(fd);
  return Result::Locked;
}

}  // namespace platform

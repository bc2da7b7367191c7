// One running copy per user through an flock: the kernel drops the lock with
// the last descriptor, so a crashed holder never blocks the next start.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace platform {

std::string SingleInstanceLock::LockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + name + ".lock";
  return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::optional<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& name) {
  // Only a lock that another process holds refuses the start. A lock file that
  // cannot be made (no runtime folder, a foreign file in /tmp) tells nothing
  // about other copies, so the program runs without the lock.
  FileDescriptor fd(::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd) return SingleInstanceLock(FileDescriptor());
  const int error = LockExclusively(fd.get());
  if (error == 0) return SingleInstanceLock(std::move(fd));
  if (error == EWOULDBLOCK) return std::nullopt;
  return SingleInstanceLock(FileDescriptor());
}

}  // namespace platform

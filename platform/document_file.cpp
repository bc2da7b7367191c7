// Reading and durably writing the user's own files.
#include "platform/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_descriptor.h"
#include "platform/temporary_file.h"

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

DocumentRead ReadDocument(const std::string& path, std::uint64_t maxBytes) {
  using Problem = DocumentRead::Problem;
  DocumentRead read;
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    read.error = errno;
    read.problem = errno == ENOENT ? Problem::Missing : Problem::Unreadable;
    return read;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    read.error = errno;
    read.problem = Problem::Unreadable;
    return read;
  }
  if (S_ISDIR(status.st_mode)) {
    read.problem = Problem::Folder;
    return read;
  }
  if (!S_ISREG(status.st_mode)) {
    read.problem = Problem::NotRegularFile;
    return read;
  }
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
    read.problem = Problem::TooLarge;
    return read;
  }
  // One byte more than allowed tells a file that grew meanwhile.
  if (const int error = ReadUpTo(file.get(), static_cast<std::size_t>(maxBytes) + 1, read.bytes); error != 0) {
    read.error = error;
    read.problem = Problem::Unreadable;
    read.bytes.clear();
    return read;
  }
  if (read.bytes.size() > maxBytes) {
    read.problem = Problem::TooLarge;
    read.bytes.clear();
  }
  return read;
}

int WriteDocument(const std::string& path, std::string_view bytes) {
  TemporaryFile temporary(path);
  FileDescriptor file(::open(temporary.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) return errno;
  if (const int error = WriteAll(file.get(), bytes)) return error;
  if (::fsync(file.get()) != 0) return errno;
  if (const int error = file.Close()) return error;
  if (!temporary.Commit()) return errno;
  // The rename itself must reach the disk too; a folder that cannot be synced
  // (some network file systems) still holds the complete file.
  FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return 0;
}

}  // namespace platform

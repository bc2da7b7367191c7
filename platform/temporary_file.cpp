// Temporary output files and their table for signal handlers. The table is a
// fixed array of slots claimed with atomics, so the handler needs no lock and
// no allocation.
#include "platform/temporary_file.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_system.h"

namespace platform {
namespace {

constexpr int kSlots = 64;
constexpr std::size_t kPathLimit = 4096;

struct Slot {
  std::atomic<bool> claimed{false};
  std::atomic<bool> ready{false};
  char path[kPathLimit];
};

std::array<Slot, kSlots>& Table() {
  static std::array<Slot, kSlots> table;
  return table;
}

int Claim(const std::string& path) {
  if (path.size() >= kPathLimit) return -1;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = Table()[i];
    bool expected = false;
    if (!slot.claimed.compare_exchange_strong(expected, true)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.ready.store(true);
    return i;
  }
  return -1;  // more files at once than slots: only the signal clean-up misses it
}

void Release(int index) {
  if (index < 0) return;
  Table()[index].ready.store(false);
  Table()[index].claimed.store(false);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& finalPath)
    : finalPath_(finalPath), temporaryPath_(TemporaryNameFor(finalPath)), slot_(Claim(temporaryPath_)) {}

// Keeps errno: the caller reports why the write failed, not the clean-up.
TemporaryFile::~TemporaryFile() {
  const int error = errno;
  if (!committed_) ::unlink(temporaryPath_.c_str());
  Release(slot_);
  errno = error;
}

bool TemporaryFile::Commit() {
  if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

void RemoveTemporaryFilesNow() {
  for (Slot& slot : Table())
    if (slot.ready.load()) ::unlink(slot.path);
}

}  // namespace platform

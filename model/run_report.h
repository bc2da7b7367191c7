// What a run or an import could not do: every file that was skipped or could
// not be written, with the reason. Never shown as success.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct ReportEntry {
  std::string source;  // the file read, if any
  std::string target;  // the file that should have been written, if any
  std::string reason;
};

class RunReport {
 public:
  void Add(std::string source, std::string target, std::string reason) {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(source), std::move(target), std::move(reason)});
  }
  // Drops the entries `drop` picks; returns how many went.
  std::size_t RemoveWhere(const std::function<bool(const ReportEntry&)>& drop) {
    std::lock_guard lock(mutex_);
    return std::erase_if(entries_, drop);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }
  std::vector<ReportEntry> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return entries_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<ReportEntry> entries_;
};

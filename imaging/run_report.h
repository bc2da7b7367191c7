// What a run or an import could not do: every file that was skipped or could
// not be written, with the reason. Never shown as success. Beside these
// failures it keeps notices: what the user should know although no file was
// lost (a folder link not entered, a text cut to fit).
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What kind of problem an entry is, so that a front end can word it without
// reading the reason.
enum class ReportKind {
  Other,
  Damaged,       // the picture is damaged or of a kind no decoder takes, or cost its worker
  WriteFailure,  // the output could not be written
  Skipped,       // an import left the file out
  Outside,       // the target lies outside the output folder
};

struct ReportEntry {
  std::string source;  // the file read, if any
  std::string target;  // the file that should have been written, if any
  std::string reason;
  bool notice = false;  // nothing was lost: told, but not counted as a failure
  ReportKind kind = ReportKind::Other;
};

class RunReport {
 public:
  void Add(std::string source, std::string target, std::string reason, ReportKind kind = ReportKind::Other) {
    Append({std::move(source), std::move(target), std::move(reason), false, kind});
  }
  void Add(ReportEntry entry) { Append(std::move(entry)); }
  void AddNotice(std::string source, std::string target, std::string reason) {
    Append({std::move(source), std::move(target), std::move(reason), true});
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
  std::size_t Failures() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const ReportEntry& entry) { return !entry.notice; }));
  }

 private:
  void Append(ReportEntry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }

  mutable std::mutex mutex_;
  std::vector<ReportEntry> entries_;
};

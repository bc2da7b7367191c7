// Everything a run writes into its output folder passes through here: files
// whose bytes did not change are left alone, pictures whose source and recipe
// did not change are kept or renamed into their new place, and the build
// manifest records what the folder holds. A plan runs the same decisions and
// writes nothing; it tells per file what a run would do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "imaging/run_report.h"
#include "model/build_manifest.h"

enum class FileState { New, Changed, Renamed, Unchanged, Removed };

struct PlannedFile {
  std::string path;  // relative to the output folder
  FileState state = FileState::New;
  std::string from;  // the earlier name of a renamed file
};

struct PlanCounts {
  std::int64_t created = 0, changed = 0, renamed = 0, unchanged = 0, removed = 0;
};
PlanCounts CountPlan(const std::vector<PlannedFile>& plan);
// "neu", "geändert", "umbenannt", "unverändert", "entfernt".
std::string_view FileStateGerman(FileState state);
// "12 neu, 3 geändert, 985 unverändert, 2 entfernt" (renamed ones only when there are any).
std::string PlanSummaryGerman(const PlanCounts& counts);
// "12 new, 3 changed, 985 unchanged, 2 removed".
std::string PlanSummaryEnglish(const PlanCounts& counts);

class OutputWriter {
 public:
  enum class Mode { Build, Plan };
  // What becomes of one output picture.
  struct PictureDecision {
    enum class Kind { Keep, Rename, Make } kind = Kind::Make;
    std::string from;  // Rename: the file taken, as an absolute path
  };

  // Starts a run (or a plan) on `folder`, which ends with "/". With `rebuild`
  // nothing is kept: every picture is made and every file written.
  void Begin(const std::string& folder, Mode mode, bool rebuild, RunReport& report);
  // Removes the stale files (when `removeStale`), then ends the manifest's
  // last batch. Nothing to do when no run is open.
  void End(bool removeStale);
  bool Active() const { return folder_.has_value(); }
  Mode mode() const { return mode_; }

  // Writes `bytes` to `path` unless the file already holds exactly them. False,
  // with errno set, when it could not be written.
  bool WriteFile(const std::string& path, std::string_view bytes);
  // Makes one folder level (a plan makes none); the folder is kept even when
  // stale files leave it empty.
  bool MakeFolder(const std::string& path);

  // The identity of the source at `path` as it is now; nothing when it is gone.
  static std::optional<SourceIdentity> IdentityOf(const std::string& path);
  // Whether the output at `path` (absolute) made from `source` with `recipe` is
  // on disk as recorded, can be renamed from another place or must be made.
  // Ask for every output that can be kept before asking for renames
  // (`allowRename`), so that no file is taken from where it is kept.
  PictureDecision DecidePicture(const std::string& path, SourceIdentity& source, std::uint64_t recipe,
                                bool allowRename);
  // Carries out the renames (through temporary names, so that swaps work);
  // the targets whose rename failed come back, to be made instead.
  struct Move {
    std::string from, to;
    SourceIdentity source;
    std::uint64_t recipe = 0;
  };
  std::vector<std::string> MovePictures(const std::vector<Move>& moves);
  // Before pictures are made: each target is recorded as ours but not vouched for.
  void PicturesPending(const std::vector<std::string>& paths);
  // A picture just made from `before`: recorded with its bytes on disk, unless
  // the source changed while it was read (then false, and it stays pending).
  bool RecordMadePicture(const std::string& path, SourceIdentity before, std::uint64_t recipe);
  // A plan's entry for a picture the plan would make.
  void PlanMade(const std::string& path);

  const std::vector<PlannedFile>& plan() const { return plan_; }

 private:
  std::optional<std::string> Relative(const std::string& path) const;
  bool SameSource(const SourceIdentity& recorded, SourceIdentity& current) const;
  bool Intact(const std::string& relative);
  void Note(const std::string& relative, FileState state, std::string from = {});
  void Commit();
  void RemoveLeftovers();
  void RemoveStale();
  void RemoveEmptyFolders(std::string relative);

  std::optional<std::string> folder_;
  Mode mode_ = Mode::Build;
  bool rebuild_ = false;
  RunReport* report_ = nullptr;
  std::optional<BuildManifest> manifest_;
  std::unordered_set<std::string> claimed_;  // outputs this run renames
  std::unordered_set<std::string> keptFolders_;
  std::vector<PlannedFile> plan_;
};

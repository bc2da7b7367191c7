// The build manifest of an output folder: what earlier runs wrote there (each
// file with its size and content fingerprint) and what each output picture was
// made from (its source's identity and the recipe). Kept in SQLite beside the
// output marker, so that a run killed at any point leaves a manifest that
// matches the disk as of its last commit. Paths are relative to the output
// folder, so a moved folder keeps its manifest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite_database.h"

// Who a source picture is: the quick check (path, size, modification time)
// and, to decide when only the time changed, its content fingerprint.
struct SourceIdentity {
  std::string path;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::uint64_t hash = 0;
  bool operator==(const SourceIdentity&) const = default;
};

// A file the manifest knows; without a hash while it may be half made.
struct ManifestFile {
  std::string path;
  std::int64_t size = 0;
  std::optional<std::uint64_t> hash;
  bool thisRun = false;  // recorded by the run that is open
};

struct ManifestPicture {
  std::string path;  // the output file
  SourceIdentity source;
  std::uint64_t recipe = 0;
};

class BuildManifest {
 public:
  // Opens the manifest of `folder` (ending with "/"), making a new one where
  // there is none. One that is damaged, of another version or of another
  // program is renamed aside and replaced by a new one; `notice` then says so.
  // Throws platform::SqliteError when no manifest can be made at all. A plan
  // (`setAside` false) moves nothing: it works on an empty manifest instead.
  static BuildManifest Open(const std::string& folder, std::string& notice, bool setAside = true);
  // An empty manifest in memory, for a plan of a folder that has none.
  static BuildManifest InMemory();
  ~BuildManifest();
  BuildManifest(BuildManifest&&) noexcept;
  BuildManifest& operator=(BuildManifest&&) noexcept;

  std::optional<ManifestFile> File(const std::string& path);
  std::optional<ManifestPicture> Picture(const std::string& path);
  // Pictures made from the source at `sourcePath` with `recipe`.
  std::vector<ManifestPicture> PicturesFrom(const std::string& sourcePath, std::uint64_t recipe);
  // Pictures made with `recipe` from a source of `sourceSize` bytes, wherever it was.
  std::vector<ManifestPicture> PicturesOfSourceSize(std::int64_t sourceSize, std::uint64_t recipe);

  // The file is ours and this run's, but its contents are not vouched for yet:
  // recorded (and committed by Vouch) before it appears under its name.
  void MarkPending(const std::string& path);
  // The file as it now is on disk, written or kept by this run.
  void RecordFile(const std::string& path, std::int64_t size, std::uint64_t hash);
  void RecordPicture(const ManifestPicture& picture);
  // A file that is no longer on disk, or no longer ours.
  void Forget(const std::string& path);
  // The files of the site as the last run left it, each vouched for.
  std::vector<ManifestFile> SiteFiles();
  // The site's own name, made with the manifest.
  std::string SiteId();
  // Files recorded as pending: a run that was stopped may have left their
  // temporary names behind.
  std::vector<std::string> PendingFiles();
  // The files earlier runs recorded that this run has not recorded.
  std::vector<ManifestFile> StaleFiles();

  // Makes everything recorded so far durable; what follows is one new batch.
  void Vouch();
  // Ends the last batch: committed, or dropped (a plan writes nothing).
  void Close(bool keep);

 private:
  explicit BuildManifest(platform::SqliteDatabase db);
  void Prepare();
  platform::SqliteDatabase db_;
  std::int64_t run_ = 0;
  struct Statements;
  std::unique_ptr<Statements> statements_;  // before db_ goes
};

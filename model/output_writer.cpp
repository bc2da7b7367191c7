// The output writer: write only what changed, keep and rename pictures by
// their recipe, and keep the build manifest in step with the disk. Every file
// is recorded as ours before it appears under its name, so that a killed run
// leaves nothing the next one cannot account for.
#include "model/output_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "model/output_marker.h"
#include "platform/content_hash.h"
#include "platform/document_file.h"
#include "platform/file_system.h"

namespace {

constexpr std::uint64_t kMostBytesCompared = std::uint64_t{1} << 30;

// The file at `path` holds exactly `bytes`.
bool Holds(const std::string& path, std::string_view bytes) {
  const platform::FileFacts facts = platform::FileFactsOf(path);
  if (facts.error != 0 || facts.kind != platform::FileKind::Regular || facts.size != bytes.size()) return false;
  const platform::DocumentRead read = platform::ReadDocument(path, kMostBytesCompared);
  return read.problem == platform::DocumentRead::Problem::None && read.bytes == bytes;
}

// The system's reason behind an SQLite error that concerns the whole folder
// or disk, 0 for any other.
int FolderFailureOf(const platform::SqliteError& error) {
  constexpr int kReadOnly = 8, kFull = 13;  // SQLITE_READONLY, SQLITE_FULL
  if (error.code() == kFull) return ENOSPC;
  if (error.code() == kReadOnly) return EROFS;
  return 0;
}

std::string Counted(std::int64_t count, const char* what) { return std::to_string(count) + " " + what; }

}  // namespace

PlanCounts CountPlan(const std::vector<PlannedFile>& plan) {
  PlanCounts counts;
  for (const PlannedFile& file : plan) {
    switch (file.state) {
      case FileState::New: ++counts.created; break;
      case FileState::Changed: ++counts.changed; break;
      case FileState::Renamed: ++counts.renamed; break;
      case FileState::Unchanged: ++counts.unchanged; break;
      case FileState::Removed: ++counts.removed; break;
    }
  }
  return counts;
}

std::string_view FileStateGerman(FileState state) {
  switch (state) {
    case FileState::New: return "neu";
    case FileState::Changed: return "geändert";
    case FileState::Renamed: return "umbenannt";
    case FileState::Unchanged: return "unverändert";
    case FileState::Removed: return "entfernt";
  }
  return {};
}

std::string PlanSummaryGerman(const PlanCounts& counts) {
  std::string line = Counted(counts.created, "neu") + ", " + Counted(counts.changed, "geändert") + ", ";
  if (counts.renamed > 0) line += Counted(counts.renamed, "umbenannt") + ", ";
  return line + Counted(counts.unchanged, "unverändert") + ", " + Counted(counts.removed, "entfernt");
}

std::string PlanSummaryEnglish(const PlanCounts& counts) {
  std::string line = Counted(counts.created, "new") + ", " + Counted(counts.changed, "changed") + ", ";
  if (counts.renamed > 0) line += Counted(counts.renamed, "renamed") + ", ";
  return line + Counted(counts.unchanged, "unchanged") + ", " + Counted(counts.removed, "removed");
}

void OutputWriter::Begin(const std::string& folder, Mode mode, bool rebuild, RunReport& report) {
  folder_ = folder;
  mode_ = mode;
  rebuild_ = rebuild;
  report_ = &report;
  claimed_.clear();
  keptFolders_.clear();
  plan_.clear();
  manifest_.reset();
  try {
    if (mode == Mode::Plan && !platform::IsRegularFile(folder + std::string(kBuildManifest))) {
      manifest_.emplace(BuildManifest::InMemory());
      return;
    }
    std::string notice;
    manifest_.emplace(BuildManifest::Open(folder, notice, mode == Mode::Build));
    if (!notice.empty() && mode == Mode::Build) report.AddNotice("", folder, notice);
    if (mode == Mode::Build) RemoveLeftovers();
  } catch (const platform::SqliteError& error) {
    // Without a manifest the run writes everything and removes nothing.
    manifest_.reset();
    if (mode == Mode::Plan) return;
    if (const int cause = FolderFailureOf(error)) {
      // Said the way every other write of a full or read-only folder says it.
      report.Add("", folder, std::string("the build manifest cannot be written: ") + std::strerror(cause));
    } else {
      report.AddNotice("", folder, std::string("the build manifest cannot be used (") + error.what() +
                                       "): everything is made anew and no file is removed");
    }
  }
}

void OutputWriter::End(bool removeStale) {
  if (!folder_) return;
  try {
    if (manifest_) {
      if (removeStale) RemoveStale();
      manifest_->Close(mode_ == Mode::Build);
    }
  } catch (const platform::SqliteError& error) {
    report_->Add("", *folder_, std::string("the build manifest could not be written: ") + error.what());
  }
  manifest_.reset();
  folder_.reset();
}

std::optional<std::string> OutputWriter::Relative(const std::string& path) const {
  if (!folder_ || !path.starts_with(*folder_) || path.size() == folder_->size()) return std::nullopt;
  return path.substr(folder_->size());
}

void OutputWriter::Note(const std::string& relative, FileState state, std::string from) {
  if (mode_ == Mode::Plan) plan_.push_back({relative, state, std::move(from)});
}

bool OutputWriter::WriteFile(const std::string& path, std::string_view bytes) {
  const std::optional<std::string> relative = Relative(path);
  const bool same = !rebuild_ && Holds(path, bytes);
  const std::uint64_t hash = platform::HashBytes(bytes);
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (relative && mode_ == Mode::Plan) {
    Note(*relative, same                                     ? FileState::Unchanged
                    : platform::FileFactsOf(path).error == 0 ? FileState::Changed
                                                             : FileState::New);
  }
  try {
    if (same) {
      if (manifest_ && relative) manifest_->RecordFile(*relative, size, hash);
      return true;
    }
    if (manifest_ && relative) {
      manifest_->MarkPending(*relative);
      Commit();
    }
    if (mode_ == Mode::Plan) return true;
    if (!platform::WriteFileAtomically(path, bytes)) return false;
    if (manifest_ && relative) manifest_->RecordFile(*relative, size, hash);
  } catch (const platform::SqliteError& error) {
    // Unrecorded, the file would be one nobody vouches for: it is not written.
    errno = FolderFailureOf(error) != 0 ? FolderFailureOf(error) : EIO;
    return false;
  }
  return true;
}

// A plan runs every step on the manifest as a run would, and drops them all at the end.
void OutputWriter::Commit() {
  if (mode_ == Mode::Build) manifest_->Vouch();
}

bool OutputWriter::MakeFolder(const std::string& path) {
  if (const auto relative = Relative(platform::WithTrailingSlash(path))) keptFolders_.insert(*relative);
  if (mode_ == Mode::Plan) return true;
  return platform::CreateFolder(path);
}

std::optional<SourceIdentity> OutputWriter::IdentityOf(const std::string& path) {
  const platform::FileFacts facts = platform::FileFactsOf(path);
  if (facts.error != 0 || facts.kind != platform::FileKind::Regular) return std::nullopt;
  return SourceIdentity{path, static_cast<std::int64_t>(facts.size), facts.modified, 0};
}

// The quick check first; when only the time (or the place) differs, the
// contents decide, so that a copied or checked-out folder is not made anew.
bool OutputWriter::SameSource(const SourceIdentity& recorded, SourceIdentity& current) const {
  if (recorded.size != current.size) return false;
  if (recorded.path == current.path && recorded.modified == current.modified) return true;
  if (current.hash == 0) {
    const auto hash = platform::HashFile(current.path);
    if (!hash || hash->size != current.size) return false;
    current.hash = hash->hash;
  }
  return recorded.hash == current.hash;
}

// The file is on disk with the bytes the manifest recorded for it.
bool OutputWriter::Intact(const std::string& relative) {
  const std::optional<ManifestFile> file = manifest_->File(relative);
  if (!file || !file->hash) return false;
  const platform::FileFacts facts = platform::FileFactsOf(*folder_ + relative);
  if (facts.error != 0 || facts.kind != platform::FileKind::Regular ||
      static_cast<std::int64_t>(facts.size) != file->size)
    return false;
  const auto hash = platform::HashFile(*folder_ + relative);
  return hash && hash->hash == *file->hash && hash->size == file->size;
}

OutputWriter::PictureDecision OutputWriter::DecidePicture(const std::string& path, SourceIdentity& source,
                                                          std::uint64_t recipe, bool allowRename) {
  using Kind = PictureDecision::Kind;
  const std::optional<std::string> relative = Relative(path);
  if (rebuild_ || !manifest_ || !relative) return {Kind::Make, {}};
  try {
    if (!allowRename) {
      const std::optional<ManifestPicture> recorded = manifest_->Picture(*relative);
      if (recorded && recorded->recipe == recipe && SameSource(recorded->source, source) && Intact(*relative)) {
        Note(*relative, FileState::Unchanged);
        // Found by its contents: the quick check holds again next time.
        if (recorded->source != source) {
          if (source.hash == 0) source.hash = recorded->source.hash;
          manifest_->RecordPicture({*relative, source, recipe});
        }
        const auto file = manifest_->File(*relative);
        manifest_->RecordFile(*relative, file->size, *file->hash);
        return {Kind::Keep, {}};
      }
      return {Kind::Make, {}};
    }
    std::vector<ManifestPicture> candidates = manifest_->PicturesFrom(source.path, recipe);
    for (const ManifestPicture& other : manifest_->PicturesOfSourceSize(source.size, recipe)) {
      if (other.source.path != source.path) candidates.push_back(other);
    }
    for (const ManifestPicture& candidate : candidates) {
      if (candidate.path == *relative || claimed_.contains(candidate.path)) continue;
      // A file this run already keeps where it is stays there.
      if (const auto file = manifest_->File(candidate.path); file && file->thisRun) continue;
      if (!SameSource(candidate.source, source) || !Intact(candidate.path)) continue;
      claimed_.insert(candidate.path);
      if (source.hash == 0) source.hash = candidate.source.hash;
      Note(*relative, FileState::Renamed, candidate.path);
      return {Kind::Rename, *folder_ + candidate.path};
    }
  } catch (const platform::SqliteError&) {
    // An unreadable record costs the picture's conversion, nothing else.
  }
  return {Kind::Make, {}};
}

void OutputWriter::PlanMade(const std::string& path) {
  const auto relative = Relative(path);
  if (mode_ != Mode::Plan || !relative) return;
  Note(*relative, platform::FileFactsOf(path).error == 0 ? FileState::Changed : FileState::New);
  try {
    if (manifest_) manifest_->MarkPending(*relative);
  } catch (const platform::SqliteError&) {
    // The plan may then name the file among the removed ones as well.
  }
}

std::vector<std::string> OutputWriter::MovePictures(const std::vector<Move>& moves) {
  std::vector<std::string> failed;
  if (moves.empty()) return failed;
  if (mode_ == Mode::Plan) {
    try {
      for (const Move& move : moves) manifest_->Forget(*Relative(move.from));
      for (const Move& move : moves) manifest_->MarkPending(*Relative(move.to));
    } catch (const platform::SqliteError&) {
    }
    return failed;
  }
  // Every name a file will carry is recorded first: the temporary ones, so
  // that a killed run's leftovers are removed by the next, and the targets.
  std::vector<std::string> temporary;
  for (const Move& move : moves) temporary.push_back(platform::TemporaryNameFor(move.to));
  std::vector<ManifestFile> files;
  try {
    // All read before any is marked: one move's target is often the next one's source.
    for (const Move& move : moves) files.push_back(manifest_->File(*Relative(move.from)).value_or(ManifestFile{}));
    for (std::size_t i = 0; i < moves.size(); ++i) {
      manifest_->MarkPending(*Relative(temporary[i]));
      manifest_->MarkPending(*Relative(moves[i].to));
    }
    Commit();
  } catch (const platform::SqliteError&) {
    for (const Move& move : moves) failed.push_back(move.to);
    return failed;
  }
  std::vector<bool> aside(moves.size(), false);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    aside[i] = std::rename(moves[i].from.c_str(), temporary[i].c_str()) == 0;
  }
  try {
    for (const Move& move : moves) manifest_->Forget(*Relative(move.from));
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Move& move = moves[i];
      if (!aside[i] || std::rename(temporary[i].c_str(), move.to.c_str()) != 0) {
        failed.push_back(move.to);
        continue;
      }
      manifest_->Forget(*Relative(temporary[i]));
      if (!files[i].hash) continue;  // stays pending: made again by the next run
      manifest_->RecordFile(*Relative(move.to), files[i].size, *files[i].hash);
      manifest_->RecordPicture({*Relative(move.to), move.source, move.recipe});
    }
    Commit();
  } catch (const platform::SqliteError&) {
    // What was not recorded stays pending: made again by the next run.
  }
  return failed;
}

void OutputWriter::PicturesPending(const std::vector<std::string>& paths) {
  if (!manifest_ || mode_ == Mode::Plan) return;
  try {
    for (const std::string& path : paths) {
      if (const auto relative = Relative(path)) manifest_->MarkPending(*relative);
    }
    Commit();
  } catch (const platform::SqliteError& error) {
    report_->Add("", *folder_, std::string("the build manifest could not be written: ") + error.what());
  }
}

bool OutputWriter::RecordMadePicture(const std::string& path, SourceIdentity before, std::uint64_t recipe) {
  const std::optional<SourceIdentity> after = IdentityOf(before.path);
  if (!after || after->size != before.size || after->modified != before.modified) {
    report_->Add(before.path, path, "the picture changed while it was read; it is made again by the next run");
    return false;
  }
  const auto source = platform::HashFile(before.path);
  const auto output = platform::HashFile(path);
  const std::optional<std::string> relative = Relative(path);
  if (!manifest_ || !source || !output || !relative) return false;
  before.hash = source->hash;
  try {
    manifest_->RecordFile(*relative, output->size, output->hash);
    manifest_->RecordPicture({*relative, before, recipe});
    Commit();
  } catch (const platform::SqliteError&) {
    return false;  // stays pending: made again by the next run
  }
  return true;
}

// The temporary files a stopped run left beside the files it was making.
// The folder lock keeps every other run out, so none of them is in use.
void OutputWriter::RemoveLeftovers() {
  std::map<std::string, std::set<std::string>> pendingByFolder;
  for (const std::string& path : manifest_->PendingFiles()) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    pendingByFolder[folder].insert(path.substr(folder.size()));
  }
  for (const auto& [folder, names] : pendingByFolder) {
    std::error_code error;
    std::filesystem::directory_iterator entry(*folder_ + folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
      const auto target = platform::TemporaryNameTarget(entry->path().filename().string());
      std::error_code ignored;
      if (target && names.contains(*target)) std::filesystem::remove(entry->path(), ignored);
    }
  }
}

// Files an earlier run recorded that this one did not produce. Only a file
// that still holds what was recorded is removed; one changed since is the
// user's now and is kept, and forgotten.
void OutputWriter::RemoveStale() {
  for (const ManifestFile& file : manifest_->StaleFiles()) {
    const std::string path = *folder_ + file.path;
    const platform::FileFacts facts = platform::FileFactsOf(path);
    const bool present = facts.error == 0 && facts.kind == platform::FileKind::Regular;
    bool ours = present && !file.hash;  // pending: left by a run that was stopped
    if (present && file.hash) {
      const auto hash = platform::HashFile(path);
      ours = hash && hash->hash == *file.hash && hash->size == file.size;
    }
    if (mode_ == Mode::Plan) {
      if (ours) Note(file.path, FileState::Removed);
      continue;
    }
    if (ours && std::remove(path.c_str()) != 0) {
      report_->Add("", path, std::string("the stale file could not be removed: ") + std::strerror(errno));
      continue;
    }
    manifest_->Forget(file.path);
    if (ours) RemoveEmptyFolders(file.path);
  }
}

// The folders above a removed file, up to the output folder, while they are
// empty and no folder this run made.
void OutputWriter::RemoveEmptyFolders(std::string relative) {
  for (std::size_t slash = relative.rfind('/'); slash != std::string::npos && slash > 0;
       slash = relative.rfind('/')) {
    relative.resize(slash);
    if (keptFolders_.contains(relative + '/')) return;
    std::error_code error;
    if (!std::filesystem::is_empty(*folder_ + relative, error) || error) return;
    std::filesystem::remove(*folder_ + relative, error);
    if (error) return;
  }
}

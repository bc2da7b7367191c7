// The build manifest's tables and how an unusable one is set aside.
#include "model/build_manifest.h"

#include <bit>
#include <cstdio>
#include <random>

#include "model/output_marker.h"

namespace {

// "GVRA": the manifest's SQLite application id.
constexpr std::int64_t kApplicationId = 0x47565241;
constexpr std::int64_t kVersion = 2;  // 2: the site's id
// Appended to the manifest's path, ahead of each companion file's ending, when RenameAside moves
// the files.
constexpr const char* kSetAsideSuffix = ".set-aside";

// Files and pictures are keyed by path. runs holds one row, the latest run's number, which Prepare
// increments. site holds the single id that MakeSchemaIfNew inserts.
constexpr const char* kSchema = R"(
  CREATE TABLE files(path TEXT PRIMARY KEY, size INTEGER NOT NULL, hash INTEGER, run INTEGER NOT NULL)
    WITHOUT ROWID;
  CREATE INDEX files_by_run ON files(run);
  CREATE TABLE pictures(path TEXT PRIMARY KEY, source TEXT NOT NULL, source_size INTEGER NOT NULL,
    source_time INTEGER NOT NULL, source_hash INTEGER NOT NULL, recipe INTEGER NOT NULL) WITHOUT ROWID;
  CREATE INDEX pictures_by_source ON pictures(source, recipe);
  CREATE INDEX pictures_by_source_size ON pictures(source_size, recipe);
  CREATE TABLE runs(last INTEGER NOT NULL);
  INSERT INTO runs VALUES (0);
  CREATE TABLE site(id TEXT NOT NULL);
)";

// A name for the site no other has: where it is published, its manifest
// there tells this site's from another's.
std::string NewSiteId() {
  std::random_device random;
  std::string id;
  // Four parts of eight hex digits each: the buffer of nine caps every part at eight characters,
  // so the id is 32 characters long.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    id += part;
  }
  return id;
}

// SQLite keeps integers signed; fingerprints go in by their bits.
std::int64_t Stored(std::uint64_t hash) { return std::bit_cast<std::int64_t>(hash); }
// The cast keeps every bit: a hash of 0xFFFFFFFFFFFFFFFF is stored as -1 and loads back unchanged.
std::uint64_t Loaded(std::int64_t value) { return std::bit_cast<std::uint64_t>(value); }

// The manifest is the folder's only user of the file: no other process shares
// it, so it needs no shared memory (and works on network folders). Commits
// survive a killed process without waiting for the disk.
void ConfigureConnection(platform::SqliteDatabase& db) {
  // Set before journal_mode, so that WAL opens without its shared-memory file.
  db.Execute("PRAGMA locking_mode=EXCLUSIVE");
  db.Execute("PRAGMA journal_mode=WAL");
  db.Execute("PRAGMA synchronous=NORMAL");
}

// Why the manifest at hand cannot be used; nothing when it can.
std::optional<std::string> Unusable(platform::SqliteDatabase& db) {
  const auto id = db.QueryInteger("PRAGMA application_id");
  const auto version = db.QueryInteger("PRAGMA user_version");
  const auto tables = db.QueryInteger("SELECT count(*) FROM sqlite_master");
  // A brand-new file has no id, no version and no tables. That counts as usable, and
  // MakeSchemaIfNew fills it.
  if (id.value_or(0) == 0 && version.value_or(0) == 0 && tables.value_or(0) == 0) return std::nullopt;
  if (id != kApplicationId) return "was written by another program";
  if (version != kVersion) return "is of another version (" + std::to_string(version.value_or(0)) + ")";
  // quick_check must answer exactly "ok"; any other answer, or none, counts as damage.
  if (db.QueryText("PRAGMA quick_check").value_or("") != "ok") return "is damaged";
  return std::nullopt;
}

void RenameAside(const std::string& path) {
  // The main file and its -wal and -journal companions each get kSetAsideSuffix before their
  // ending. A rename's result is not checked, so an absent companion is passed over.
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::string from = path + suffix;
    std::rename(from.c_str(), (path + kSetAsideSuffix + suffix).c_str());
  }
}

void MakeSchemaIfNew(platform::SqliteDatabase& db) {
  // Any table at all means the schema already exists. In Open this follows either Unusable's
  // acceptance or a fresh file.
  if (db.QueryInteger("SELECT count(*) FROM sqlite_master").value_or(0) > 0) return;
  platform::SqliteTransaction transaction(db);
  db.Execute(kSchema);
  db.Prepare("INSERT INTO site VALUES (?)").Bind(1, NewSiteId()).Run();
  db.Execute("PRAGMA application_id=" + std::to_string(kApplicationId));
  db.Execute("PRAGMA user_version=" + std::to_string(kVersion));
  transaction.Commit();
}

}  // namespace

// Prepare initialises these members by position, so their order here must match the order of the
// statements there.
struct BuildManifest::Statements {
  platform::SqliteStatement file, picture, picturesFrom, picturesOfSize, pending, recordFile, recordPicture,
      forgetFile, forgetPicture, stale;
};

BuildManifest::BuildManifest(platform::SqliteDatabase db) : db_(std::move(db)) {}
BuildManifest::~BuildManifest() = default;
BuildManifest::BuildManifest(BuildManifest&&) noexcept = default;
BuildManifest& BuildManifest::operator=(BuildManifest&&) noexcept = default;

BuildManifest BuildManifest::Open(const std::string& folder, std::string& notice, bool setAside) {
  const std::string path = folder + std::string(kBuildManifest);
  // Both opens, the first and the one after setting aside, apply ConfigureConnection.
  const auto open = [&] {
    platform::SqliteDatabase db(path, platform::SqliteDatabase::Mode::ReadWriteCreate);
    ConfigureConnection(db);
    return db;
  };
  std::optional<std::string> why;
  std::optional<platform::SqliteDatabase> db;
  try {
    db.emplace(open());
    why = Unusable(*db);
  } catch (const platform::SqliteError& error) {
    // A busy database is another run's, which the folder lock keeps out.
    if (error.code() != 5 /* SQLITE_BUSY */) why = "is damaged (" + std::string(error.what()) + ")";
    else throw;
  }
  // Without permission to set aside, an unusable manifest is left on disk untouched. The run then
  // uses an empty in-memory one, which keeps nothing afterwards.
  if (why && !setAside) return InMemory();
  if (why) {
    // The connection is closed before its files are renamed.
    db.reset();
    RenameAside(path);
    notice = "the build manifest " + std::string(kBuildManifest) + " " + *why + ": it was set aside as " +
             std::string(kBuildManifest) + kSetAsideSuffix + " and everything is made anew";
    // The path no longer exists after the rename, so ReadWriteCreate makes an empty database, and
    // MakeSchemaIfNew fills it.
    db.emplace(open());
  }
  MakeSchemaIfNew(*db);
  BuildManifest manifest(std::move(*db));
  manifest.Prepare();
  return manifest;
}

BuildManifest BuildManifest::InMemory() {
  platform::SqliteDatabase db(":memory:", platform::SqliteDatabase::Mode::ReadWriteCreate);
  MakeSchemaIfNew(db);
  BuildManifest manifest(std::move(db));
  manifest.Prepare();
  return manifest;
}

void BuildManifest::Prepare() {
  // The transaction begun here stays open. The run counter and every later record become durable
  // only at Vouch or at Close(true).
  db_.Execute("BEGIN");
  db_.Execute("UPDATE runs SET last = last + 1");
  // run_ is the incremented counter, so the first run of a fresh manifest is run 1.
  run_ = db_.QueryInteger("SELECT last FROM runs").value_or(1);
  constexpr const char* kPictureColumns = "SELECT path, source, source_size, source_time, source_hash, recipe ";
  statements_ = std::make_unique<Statements>(Statements{
      db_.Prepare("SELECT size, hash, run FROM files WHERE path = ?"),
      db_.Prepare(std::string(kPictureColumns) + "FROM pictures WHERE path = ?"),
      db_.Prepare(std::string(kPictureColumns) + "FROM pictures WHERE source = ? AND recipe = ?"),
      db_.Prepare(std::string(kPictureColumns) + "FROM pictures WHERE source_size = ? AND recipe = ?"),
      db_.Prepare("INSERT OR REPLACE INTO files VALUES (?, 0, NULL, ?)"),
      db_.Prepare("INSERT OR REPLACE INTO files VALUES (?, ?, ?, ?)"),
      db_.Prepare("INSERT OR REPLACE INTO pictures VALUES (?, ?, ?, ?, ?, ?)"),
      db_.Prepare("DELETE FROM files WHERE path = ?"),
      db_.Prepare("DELETE FROM pictures WHERE path = ?"),
      db_.Prepare("SELECT path, size, hash FROM files WHERE run < ? ORDER BY path"),
  });
}

namespace {

ManifestPicture PictureOfRow(const platform::SqliteStatement& row) {
  // Column indexes follow kPictureColumns: path, then the source's path, size, time and hash, then
  // the recipe.
  return {row.Text(0), {row.Text(1), row.Integer(2), row.Integer(3), Loaded(row.Integer(4))}, Loaded(row.Integer(5))};
}

std::vector<ManifestPicture> PicturesOfQuery(platform::SqliteStatement& query) {
  std::vector<ManifestPicture> pictures;
  while (query.Step()) pictures.push_back(PictureOfRow(query));
  // Reset after stepping through the rows, so the same prepared statement can be bound again.
  query.Reset();
  return pictures;
}

}  // namespace

std::optional<ManifestFile> BuildManifest::File(const std::string& path) {
  auto& query = statements_->file;
  query.Bind(1, path);
  std::optional<ManifestFile> file;
  if (query.Step()) {
    // The last field is true when the row was written in this run, by RecordFile or MarkPending.
    file = ManifestFile{path, query.Integer(0), std::nullopt, query.Integer(2) == run_};
    // A NULL hash marks a pending file, whose hash then stays empty.
    if (!query.IsNull(1)) file->hash = Loaded(query.Integer(1));
  }
  // Reset so this statement can be bound again on the next call.
  query.Reset();
  return file;
}

std::optional<ManifestPicture> BuildManifest::Picture(const std::string& path) {
  auto& query = statements_->picture;
  query.Bind(1, path);
  std::optional<ManifestPicture> picture;
  if (query.Step()) picture = PictureOfRow(query);
  query.Reset();
  return picture;
}

std::vector<ManifestPicture> BuildManifest::PicturesFrom(const std::string& sourcePath, std::uint64_t recipe) {
  // The recipe is bound by its stored bits, matching how RecordPicture wrote it.
  statements_->picturesFrom.Bind(1, sourcePath).Bind(2, Stored(recipe));
  return PicturesOfQuery(statements_->picturesFrom);
}

std::vector<ManifestPicture> BuildManifest::PicturesOfSourceSize(std::int64_t sourceSize, std::uint64_t recipe) {
  statements_->picturesOfSize.Bind(1, sourceSize).Bind(2, Stored(recipe));
  return PicturesOfQuery(statements_->picturesOfSize);
}

void BuildManifest::MarkPending(const std::string& path) {
  // A pending file is recorded in this run with size 0 and no hash. Its picture row is dropped, so
  // no lookup finds the old picture for that path.
  statements_->pending.Bind(1, path).Bind(2, run_).Run();
  statements_->forgetPicture.Bind(1, path).Run();
}

void BuildManifest::RecordFile(const std::string& path, std::int64_t size, std::uint64_t hash) {
  statements_->recordFile.Bind(1, path).Bind(2, size).Bind(3, Stored(hash)).Bind(4, run_).Run();
}

void BuildManifest::RecordPicture(const ManifestPicture& picture) {
  statements_->recordPicture.Bind(1, picture.path)
      .Bind(2, picture.source.path)
      .Bind(3, picture.source.size)
      .Bind(4, picture.source.modified)
      .Bind(5, Stored(picture.source.hash))
      .Bind(6, Stored(picture.recipe))
      .Run();
}

void BuildManifest::Forget(const std::string& path) {
  // Both tables lose the path; a path present in only one of them is simply removed from that one.
  statements_->forgetFile.Bind(1, path).Run();
  statements_->forgetPicture.Bind(1, path).Run();
}

std::vector<ManifestFile> BuildManifest::StaleFiles() {
  auto& query = statements_->stale;
  // Stale means neither recorded nor marked in this run: every file row with an older run number,
  // ordered by path.
  query.Bind(1, run_);
  std::vector<ManifestFile> files;
  while (query.Step()) {
    files.push_back({query.Text(0), query.Integer(1), std::nullopt});
    if (!query.IsNull(2)) files.back().hash = Loaded(query.Integer(2));
  }
  query.Reset();
  return files;
}

std::vector<ManifestFile> BuildManifest::SiteFiles() {
  std::vector<ManifestFile> files;
  // Only files with a hash are listed, so pending ones are left out.
  auto query = db_.Prepare("SELECT path, size, hash FROM files WHERE hash IS NOT NULL ORDER BY path");
  while (query.Step()) files.push_back({query.Text(0), query.Integer(1), Loaded(query.Integer(2)), false});
  return files;
}

// Empty when site has no row.
std::string BuildManifest::SiteId() { return db_.QueryText("SELECT id FROM site").value_or(""); }

std::vector<std::string> BuildManifest::PendingFiles() {
  std::vector<std::string> paths;
  // Pending files are exactly the rows with a NULL hash, as MarkPending writes them.
  auto query = db_.Prepare("SELECT path FROM files WHERE hash IS NULL ORDER BY path");
  while (query.Step()) paths.push_back(query.Text(0));
  return paths;
}

void BuildManifest::Vouch() {
  // Commits everything so far and begins a new transaction, so later records again wait for the
  // next Vouch or Close.
  db_.Execute("COMMIT");
  db_.Execute("BEGIN");
}

void BuildManifest::Close(bool keep) {
  // Close(false) rolls back everything since the last Vouch, including this run's counter
  // increment if no Vouch came. The statements are released afterwards either way.
  if (db_.InTransaction()) db_.Execute(keep ? "COMMIT" : "ROLLBACK");
  statements_.reset();
}

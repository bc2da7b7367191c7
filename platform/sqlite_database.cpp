// The SQLite handles behind sqlite_database.h.
#include "platform/sqlite_database.h"

#include <sqlite3.h>

namespace platform {
namespace {

// The connection's own message when there is a connection, else SQLite's generic text; `code &
// 0xff` keeps the primary code, so SQLITE_IOERR_READ is reported as SQLITE_IOERR.
[[noreturn]] void Throw(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code & 0xff, message ? message : "SQLite error");
}

// Only for calls that report success as SQLITE_OK, such as prepare and bind; Step sorts its own
// codes, since SQLITE_ROW and SQLITE_DONE are not failures.
void Check(sqlite3* db, int code) {
  if (code != SQLITE_OK) Throw(db, code);
}

}  // namespace

void SqliteDatabase::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStatement::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// SQLITE_OPEN_CREATE is added only for ReadWriteCreate, so ReadWrite on a missing file throws;
// NOMUTEX leaves the connection unserialized by SQLite.
SqliteDatabase::SqliteDatabase(const std::string& path, Mode mode) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                    (mode == Mode::ReadWriteCreate ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  db_.reset(db);  // a failed open still hands out a handle to close
  if (code != SQLITE_OK) Throw(db, code);
  sqlite3_extended_result_codes(db, 0);
}

SqliteDatabase::~SqliteDatabase() = default;
SqliteDatabase::SqliteDatabase(SqliteDatabase&&) noexcept = default;
SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&&) noexcept = default;

// Copied because sqlite3_exec needs a terminating NUL; it runs every statement in the text. SQLite
// allocates the error message, so it is copied before sqlite3_free.
void SqliteDatabase::Execute(std::string_view sql) {
  const std::string text(sql);
  char* error = nullptr;
  const int code = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw SqliteError(code & 0xff, message);
  }
}

// The explicit length spares a NUL, and only the first statement of `sql` is compiled. The handle
// is wrapped before Check, so a failing prepare still finalizes what was handed out.
SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  SqliteStatement prepared(db_.get(), statement);
  Check(db_.get(), code);
  return prepared;
}

// Nothing when the query yields no row or a NULL; later rows are never stepped.
std::optional<std::int64_t> SqliteDatabase::QueryInteger(std::string_view sql) {
  SqliteStatement statement = Prepare(sql);
  if (!statement.Step() || statement.IsNull(0)) return std::nullopt;
  return statement.Integer(0);
}

std::optional<std::string> SqliteDatabase::QueryText(std::string_view sql) {
  SqliteStatement statement = Prepare(sql);
  if (!statement.Step() || statement.IsNull(0)) return std::nullopt;
  return statement.Text(0);
}

bool SqliteDatabase::InTransaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  Check(db_, sqlite3_bind_int64(statement_.get(), index, value));
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT has SQLite copy the bytes, so `text` need not outlive the call.
  Check(db_, sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  Check(db_, sqlite3_bind_null(statement_.get(), index));
  return *this;
}

bool SqliteStatement::Step() {
  const int code = sqlite3_step(statement_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Throw(db_, code);
}

// Reset also clears the bindings, so the next run must bind every parameter again.
void SqliteStatement::Run() {
  while (Step()) {
  }
  Reset();
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
}

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

// The byte count is read after the text, so embedded NUL bytes are kept; NULL reads as an empty
// string, which only IsNull tells apart from empty text.
std::string SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)))
              : std::string();
}

// Skipped after Commit, and when SQLite has already ended the transaction itself and autocommit is
// back on.
SqliteTransaction::~SqliteTransaction() {
  if (done_ || !db_.InTransaction()) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const SqliteError&) {
    // SQLite has already rolled back after the error that brought us here.
  }
}

// done_ is set only after COMMIT succeeds, so a failed commit throws and the destructor still
// rolls back.
void SqliteTransaction::Commit() {
  db_.Execute("COMMIT");
  done_ = true;
}

}  // namespace platform

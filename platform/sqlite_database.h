// An SQLite database and its prepared statements, each handle owned by one
// object. Errors throw SqliteError, so that a caller sees a failed statement
// once, where it can decide what the whole operation means.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  // The primary result code (SQLITE_FULL, SQLITE_CORRUPT, ...).
  int code() const { return code_; }

 private:
  int code_;
};

class SqliteStatement;

class SqliteDatabase {
 public:
  enum class Mode { ReadWrite, ReadWriteCreate };
  // Throws when the file cannot be opened. ":memory:" opens a database that
  // lives only as long as this object.
  SqliteDatabase(const std::string& path, Mode mode);
  ~SqliteDatabase();
  SqliteDatabase(SqliteDatabase&&) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&&) noexcept;

  // Runs statements that take no parameters and return no rows.
  void Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql);
  // The first column of the first row of a query without parameters.
  std::optional<std::int64_t> QueryInteger(std::string_view sql);
  std::optional<std::string> QueryText(std::string_view sql);
  bool InTransaction() const;

  sqlite3* handle() const { return db_.get(); }

 private:
  struct Close {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Close> db_;
};

// A prepared statement: bind by position (from 1), step through the rows,
// read columns by position (from 0). Reset before binding again.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindNull(int index);
  // True while a row is there to read.
  bool Step();
  // Steps a statement that returns no rows, then resets it.
  void Run();
  void Reset();

  bool IsNull(int column) const;
  std::int64_t Integer(int column) const;
  std::string Text(int column) const;

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const;
  };
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

// A transaction that rolls back unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.Execute("BEGIN"); }
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteDatabase& db_;
  bool done_ = false;
};

}  // namespace platform

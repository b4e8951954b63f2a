#pragma once

// Thin owners of an SQLite connection and its prepared statements.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace journal {

class Statement;

class Database {
 public:
  // Opens `path`; `create` makes it when missing, `readOnly` never writes to it. `error` says
  // why when the result is not open().
  Database(const std::string& path, bool create, bool readOnly, std::string& error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool open() const { return m_db != nullptr; }
  // Runs statements without results; false and `error` on failure.
  bool Execute(std::string_view sql, std::string& error);
  Statement Prepare(std::string_view sql);
  std::string LastError() const;
  // The extended result code of the last call that failed (SQLITE_BUSY, SQLITE_FULL, ...).
  int LastCode() const;
  // Whether the file could only be opened for reading (its permissions, or its folder's).
  bool ReadOnly() const;
  // The rowid of the last row inserted on this connection.
  std::int64_t LastRowId() const;

 private:
  friend class Statement;
  sqlite3* m_db = nullptr;
  int m_openCode = 0;  // why the open failed, when it did
};

// A prepared statement, reset and cleared before each use.
class Statement {
 public:
  Statement(Database& database, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return m_statement != nullptr; }
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view bytes);  // as a blob, bytes as they are
  Statement& BindText(int index, std::string_view utf8);
  Statement& BindNull(int index);
  Statement& Bind(int index, const std::optional<std::int64_t>& value);
  // Steps once: true while a row came. `failed` tells a failure apart from the end.
  bool Step();
  // Runs a statement without results to its end; false on failure.
  bool Run();
  bool failed() const { return m_failed; }
  // Ready for the next use, its bindings cleared.
  void Reset();

  std::int64_t Integer(int column) const;
  std::optional<std::int64_t> OptionalInteger(int column) const;
  std::string Bytes(int column) const;
  std::optional<std::string> OptionalBytes(int column) const;

 private:
  sqlite3_stmt* m_statement = nullptr;
  bool m_failed = false;
};

}  // namespace journal

/*
 * Wraps the SQLite C API in two owners: Database opens one connection and closes it when
 * destroyed, and Statement prepares SQL on that connection and finalizes it. A Statement borrows
 * the connection's handle, so it must be destroyed before its Database. Bindings are chained, Step
 * or Run executes the statement, and Reset makes it ready for reuse. A statement that failed to
 * prepare stays invalid, and each Step on it reports a failure.
 */
#include "journal/Sqlite.h"

#include <sqlite3.h>

namespace journal {

Database::Database(const std::string& path, bool create, bool readOnly, std::string& error) {
  // readOnly takes precedence over create, so a read-only open never makes the file. NOMUTEX means
  // the connection must be used by only one thread at a time.
  const int flags =
      readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // SQLite can return a handle even when the open fails, so its message and extended code are
    // read before it is closed. m_openCode keeps that code for LastCode after m_db is null.
    error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    m_openCode = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
    sqlite3_close(m_db);
    m_db = nullptr;
    return;
  }
  // From here on, failures report extended result codes rather than only the primary ones.
  sqlite3_extended_result_codes(m_db, 1);
}

Database::~Database() {
  sqlite3_close(m_db);
}

bool Database::Execute(std::string_view sql, std::string& error) {
  char* message = nullptr;
  // sqlite3_exec needs a NUL-terminated string, which a string_view does not promise, hence the
  // copy.
  if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
    return true;
  }
  error = message ? message : LastError();
  sqlite3_free(message);
  return false;
}

Statement Database::Prepare(std::string_view sql) {
  return Statement(*this, sql);
}

std::string Database::LastError() const {
  return m_db ? sqlite3_errmsg(m_db) : "not open";
}

int Database::LastCode() const {
  return m_db ? sqlite3_extended_errcode(m_db) : m_openCode;
}

bool Database::ReadOnly() const {
  return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

std::int64_t Database::LastRowId() const {
  return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

Statement::Statement(Database& database, std::string_view sql) {
  // Passing the length lets the view be prepared without a terminating NUL.
  if (sqlite3_prepare_v3(database.m_db, sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK) {
    m_statement = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_statement(other.m_statement), m_failed(other.m_failed) {
  other.m_statement = nullptr;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(m_statement, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view bytes) {
  // A null data pointer would bind SQL NULL, so an empty view gets a pointer to a literal and is
  // stored as a zero-length blob. With SQLITE_STATIC the bytes are not copied, so they must
  // outlive the step that uses them.
  sqlite3_bind_blob64(m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                      SQLITE_STATIC);
  return *this;
}

Statement& Statement::BindText(int index, std::string_view utf8) {
  sqlite3_bind_text64(m_statement, index, utf8.data(), utf8.size(), SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(m_statement, index);
  return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::int64_t>& value) {
  return value ? Bind(index, *value) : BindNull(index);
}

bool Statement::Step() {
  if (!m_statement) {
    m_failed = true;
    return false;
  }
  const int result = sqlite3_step(m_statement);
  // Only ROW and DONE count as success, so after Step returns false, failed() tells an error apart
  // from the end of the rows.
  m_failed = result != SQLITE_ROW && result != SQLITE_DONE;
  return result == SQLITE_ROW;
}

bool Statement::Run() {
  while (Step()) {
  }
  const bool ok = !m_failed;
  // Reset runs even after a failure, so the next use starts from a clean statement with no stale
  // bindings.
  Reset();
  return ok;
}

void Statement::Reset() {
  // A statement that did not prepare (a table missing from a damaged file) has nothing to reset.
  if (!m_statement) return;
  sqlite3_reset(m_statement);
  sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(m_statement, column);
}

std::optional<std::int64_t> Statement::OptionalInteger(int column) const {
  if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) return std::nullopt;
  return Integer(column);
}

std::optional<std::string> Statement::OptionalBytes(int column) const {
  if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) return std::nullopt;
  return Bytes(column);
}

std::string Statement::Bytes(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
  const int size = sqlite3_column_bytes(m_statement, column);
  // A NULL value or a zero-length blob gives a null pointer, which is returned as an empty string.
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace journal

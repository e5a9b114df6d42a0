/*
 * Wraps SQLite's C statement calls so that a failure to prepare, bind or step becomes a
 * std::runtime_error with the connection's message. The constructor compiles the text, Bind fills
 * the parameters, Step or Run executes, and the column getters read the row that Step has just
 * reported. Reset then readies the same compiled statement for its next use.
 */
#include "tools/api-server/SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace apiserver {

namespace {

void Check(sqlite3* db, int code) {
  if (code != SQLITE_OK) throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
}

}  // namespace

// If preparing fails the destructor never runs, but SQLite leaves the handle null then, so nothing
// leaks.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db(db) {
  // Persistent: most statements are kept for the connection's lifetime.
  Check(db, sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement); }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  Check(db, sqlite3_bind_int64(statement, index, value));
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's text may be gone before
  // Step.
  Check(db, sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, const std::vector<std::uint8_t>& bytes) {
  Check(db, sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
  return *this;
}

bool SqliteStatement::Step() {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  // The result is ignored because it only repeats an error that Step has already thrown.
  sqlite3_reset(statement);
  // Resetting alone keeps the old values bound; cleared parameters read as NULL.
  sqlite3_clear_bindings(statement);
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement, column); }

std::string SqliteStatement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement, column);
  // The length is asked for after the text, since fetching the text may convert the value and
  // change its size.
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column))
              : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
  return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(statement, column))
              : std::vector<std::uint8_t>();
}

}  // namespace apiserver

#include "tools/api-server/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>

#include "tools/api-server/UserNameRule.h"

namespace apiserver {

namespace {

void NameKeyFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
  const std::string key =
      UserNameKey(text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]))) : "");
  sqlite3_result_text(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, Role role) {
  // Each connection serves one thread at a time, so SQLite's own locking would only cost.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open database " + path + ": " + reason);
  }
  try {
    sqlite3_busy_timeout(db, 5000);
    // The log survives a killed process: a commit is in the operating system's hands before it
    // is acknowledged. NORMAL syncs at checkpoints, so only a power cut can cost the last
    // commits, never the file's consistency.
    if (path != ":memory:") Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    if (role == Role::Reader) Execute("PRAGMA query_only = ON");
    const int functionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "name_key", 1, functionFlags, nullptr, NameKeyFunction, nullptr, nullptr);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  statements.clear();  // statements go before their connection
  sqlite3_close(db);
}

void SqliteConnection::Execute(std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQLite: " + reason);
  }
}

SqliteConnection::Use SqliteConnection::Prepared(const std::string& sql) {
  auto& statement = statements[sql];
  if (!statement) statement = std::make_unique<SqliteStatement>(db, sql);
  return Use(*statement);
}

int SqliteConnection::Changes() const { return sqlite3_changes(db); }

}  // namespace apiserver

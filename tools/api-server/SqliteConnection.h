#pragma once
// One SQLite connection with its prepared statements kept: preparing a
// statement (and the triggers it fires) costs more than running it, so each
// text is prepared once per connection. Used by one thread at a time.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tools/api-server/SqliteStatement.h"

struct sqlite3;

namespace apiserver {

class SqliteConnection {
 public:
  enum class Role { Writer, Reader };
  // Opens or creates the file (":memory:" for a throwaway one); throws std::runtime_error.
  SqliteConnection(const std::string& path, Role role);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Fixed text only; request values go through Prepared().
  void Execute(std::string_view sql);

  // The kept statement for `sql`, reset when the use ends: a statement left on a row
  // would hold its read transaction, and so an old snapshot, open.
  class Use {
   public:
    explicit Use(SqliteStatement& statement) : statement(statement) {}
    ~Use() { statement.Reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    SqliteStatement* operator->() { return &statement; }
    SqliteStatement& operator*() { return statement; }

   private:
    SqliteStatement& statement;
  };
  Use Prepared(const std::string& sql);

  // Rows changed by the last statement.
  int Changes() const;
  sqlite3* Handle() { return db; }

 private:
  sqlite3* db = nullptr;
  std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements;
};

}  // namespace apiserver

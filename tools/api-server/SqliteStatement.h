#pragma once
// One prepared SQLite statement. Values only ever reach SQL through Bind, so
// request data can never change what a statement does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace apiserver {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);  // throws std::runtime_error
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters count from 1, as in SQLite.
  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindBlob(int index, const std::vector<std::uint8_t>& bytes);

  // True while a row is available; throws on errors.
  bool Step();
  // Runs to the end, for statements without rows.
  void Run();
  // Ready to run again with new values, for statements kept across calls.
  void Reset();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<std::uint8_t> Blob(int column) const;

 private:
  sqlite3* db;
  sqlite3_stmt* statement = nullptr;
};

}  // namespace apiserver

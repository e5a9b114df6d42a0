#pragma once
// libpq connections, every statement prepared once per connection, values
// only ever as parameters.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/api-server/LeasePool.h"

struct pg_conn;
struct pg_result;

namespace apiserver {

// A failed statement; sqlState is the five-character SQLSTATE ("" when the connection broke).
class PgError : public std::runtime_error {
 public:
  PgError(const std::string& message, std::string sqlState)
      : std::runtime_error(message), sqlState(std::move(sqlState)) {}
  const std::string sqlState;
};

class PgResult {
 public:
  explicit PgResult(pg_result* result);
  int Rows() const;
  std::int64_t Affected() const;
  std::string Text(int row, int column) const;
  std::int64_t Int(int row, int column) const;  // a text or a binary result
  bool Bool(int row, int column) const;
  // A bytea column of a statement run with binary results.
  std::vector<std::uint8_t> Bytes(int row, int column) const;

 private:
  std::unique_ptr<pg_result, void (*)(pg_result*)> result;
};

struct PgStatement {
  const char* name;
  std::string sql;
};

// One parameter: text, or raw bytes for a bytea.
struct PgParam {
  PgParam(std::string_view text) : value(text) {}
  PgParam(std::string text) : value(std::move(text)) {}
  PgParam(const char* text) : value(text) {}
  PgParam(std::int64_t number) : value(std::to_string(number)) {}
  static PgParam Binary(const std::vector<std::uint8_t>& bytes) {
    PgParam param(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    param.binary = true;
    return param;
  }
  std::string value;
  bool binary = false;
};

class PgConnection {
 public:
  // Connects; throws PgError. Statements are prepared by Prepare().
  explicit PgConnection(const std::string& uri);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Fixed SQL only, for schema work and transaction control.
  void Execute(const std::string& sql);
  PgResult Query(const std::string& sql);
  void Prepare(const std::vector<PgStatement>& statements);
  PgResult Run(const char* statement, const std::vector<PgParam>& params, bool binaryResult = false);

 private:
  PgResult Check(pg_result* result);
  // After a broken connection: reconnect and prepare again, so the next operation works.
  void Recover();
  // A connection whose reconnection failed tries again before it is used, so the first request
  // after the database is back does not fail.
  void EnsureConnected();

  pg_conn* connection = nullptr;
  std::vector<PgStatement> prepared;
};

// Connections with every statement prepared.
using PgPool = LeasePool<PgConnection>;

}  // namespace apiserver

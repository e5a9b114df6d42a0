/*
 * Wraps libpq so that failures arrive as PgError and results free themselves. Execute, Query and
 * Run first reconnect if the connection is known to be broken, then pass libpq's raw result to
 * Check, which returns it owned by a PgResult or throws. Prepare remembers its statements, because
 * a new session has none and Recover must create them again. A statement that failed is not
 * repeated: its caller still gets the error.
 */
#include "tools/api-server/PgConnection.h"

#include <libpq-fe.h>

#include <charconv>

namespace apiserver {

namespace {

std::string ErrorText(PGconn* connection) {
  std::string text = PQerrorMessage(connection);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return "PostgreSQL: " + text;
}

}  // namespace

PgResult::PgResult(PGresult* result) : result(result, PQclear) {}

int PgResult::Rows() const { return PQntuples(result.get()); }

std::int64_t PgResult::Affected() const {
  const char* text = PQcmdTuples(result.get());
  std::int64_t count = 0;
  // Without a leading number in the text, from_chars leaves count at 0.
  std::from_chars(text, text + std::char_traits<char>::length(text), count);
  return count;
}

std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
}

std::int64_t PgResult::Int(int row, int column) const {
  const std::string text = Text(row, column);
  if (PQfformat(result.get(), column) == 1) {  // binary results: big-endian, 2, 4 or 8 bytes
    if (text.size() != 2 && text.size() != 4 && text.size() != 8)
      throw std::runtime_error("PostgreSQL: expected a binary number of 2, 4 or 8 bytes");
    // Starting from all ones extends the sign: the bytes FF FE give -2, while 00 05 starts from
    // zero and gives 5.
    std::uint64_t value = static_cast<unsigned char>(text[0]) & 0x80 ? ~std::uint64_t{0} : 0;
    for (const char byte : text) value = (value << 8) | static_cast<unsigned char>(byte);
    return static_cast<std::int64_t>(value);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12.5" is refused, and so is SQL NULL, which libpq returns as
  // an empty string.
  if (error != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("PostgreSQL: expected a number, got '" + text + "'");
  return value;
}

// For text results only: a binary true is the byte 1, not the letter t.
bool PgResult::Bool(int row, int column) const { return Text(row, column) == "t"; }

std::vector<std::uint8_t> PgResult::Bytes(int row, int column) const {
  const auto* data = reinterpret_cast<const std::uint8_t*>(PQgetvalue(result.get(), row, column));
  return {data, data + PQgetlength(result.get(), row, column)};
}

PgConnection::PgConnection(const std::string& uri) : connection(PQconnectdb(uri.c_str())) {
  if (PQstatus(connection) != CONNECTION_OK) {
    // Copied before PQfinish frees the message. The destructor does not run when a constructor
    // throws, so the connection is closed here.
    const std::string reason = ErrorText(connection);
    PQfinish(connection);
    throw PgError(reason, "");
  }
  PQsetClientEncoding(connection, "UTF8");
}

PgConnection::~PgConnection() { PQfinish(connection); }

PgResult PgConnection::Check(PGresult* raw) {
  PgResult result(raw);
  const auto status = PQresultStatus(raw);
  if (raw && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return result;
  const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  // Built before Recover, since PQreset overwrites the connection's error message.
  PgError error(ErrorText(connection), state ? state : "");
  if (PQstatus(connection) != CONNECTION_OK) Recover();
  throw error;
}

void PgConnection::Recover() {
  PQreset(connection);
  if (PQstatus(connection) != CONNECTION_OK) return;  // the next operation tries again
  PQsetClientEncoding(connection, "UTF8");
  try {
    // A copy, because Prepare assigns to prepared while its argument is in use.
    Prepare(std::vector<PgStatement>(prepared));
  } catch (const PgError&) {
  }
}

void PgConnection::EnsureConnected() {
  // PQstatus sends nothing to the server, so a connection lost while idle shows only when a
  // statement fails.
  if (PQstatus(connection) != CONNECTION_OK) Recover();
}

void PgConnection::Execute(const std::string& sql) {
  EnsureConnected();
  Check(PQexec(connection, sql.c_str()));
}

PgResult PgConnection::Query(const std::string& sql) {
  EnsureConnected();
  return Check(PQexec(connection, sql.c_str()));
}

void PgConnection::Prepare(const std::vector<PgStatement>& statements) {
  // Replaces the earlier list. Only the name pointers are copied, so the names must outlive this
  // connection.
  prepared = statements;
  for (const auto& statement : statements)
    Check(PQprepare(connection, statement.name, statement.sql.c_str(), 0, nullptr));
}

PgResult PgConnection::Run(const char* statement, const std::vector<PgParam>& params, bool binaryResult) {
  EnsureConnected();
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const auto& param : params) {
    // Points into params, which outlives the call. libpq ignores the length of a text value and
    // stops at its first NUL.
    values.push_back(param.value.c_str());
    lengths.push_back(static_cast<int>(param.value.size()));
    formats.push_back(param.binary ? 1 : 0);
  }
  return Check(PQexecPrepared(connection, statement, static_cast<int>(params.size()), values.data(), lengths.data(),
                              formats.data(), binaryResult ? 1 : 0));
}

}  // namespace apiserver

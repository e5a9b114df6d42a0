#include "tools/api-server/ApiStore.h"

#include <sqlite3.h>

#include <limits>
#include <stdexcept>

#include "tools/api-server/SqliteStatement.h"
#include "tools/api-server/UserNameRule.h"

namespace apiserver {

// Commits when the operation ends normally, rolls back when it throws.
class ApiStore::Transaction {
 public:
  explicit Transaction(ApiStore& store) : store(store) { store.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    store.Execute("COMMIT");
    committed = true;
  }

 private:
  ApiStore& store;
  bool committed = false;
};

ApiStore::ApiStore(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open database " + path + ": " + reason);
  }
  sqlite3_busy_timeout(db, 5000);
  Execute(
      "CREATE TABLE IF NOT EXISTS users ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " name TEXT NOT NULL UNIQUE COLLATE NOCASE);"
      "CREATE TABLE IF NOT EXISTS highscores ("
      " userid INTEGER NOT NULL REFERENCES users(id),"
      " levelid INTEGER NOT NULL,"
      " score INTEGER NOT NULL,"
      " PRIMARY KEY (userid, levelid));"
      "CREATE INDEX IF NOT EXISTS highscores_by_level ON highscores (levelid, score);"
      "CREATE TABLE IF NOT EXISTS promo_codes (code TEXT PRIMARY KEY, coins INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS promo_uses ("
      " code TEXT NOT NULL, userid INTEGER NOT NULL, PRIMARY KEY (code, userid));"
      "CREATE TABLE IF NOT EXISTS transfer_codes (code TEXT PRIMARY KEY, answer BLOB NOT NULL);");
}

ApiStore::~ApiStore() { sqlite3_close(db); }

void ApiStore::Execute(std::string_view sql) {
  // Only ever called with fixed text; request values go through SqliteStatement.
  char* error = nullptr;
  if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQLite: " + reason);
  }
}

ApiStore::NewUser ApiStore::CreateUser() {
  std::lock_guard lock(mutex);
  Transaction transaction(*this);
  SqliteStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM users");
  next.Step();
  const std::int64_t id = next.Int(0);
  if (id > std::numeric_limits<std::int32_t>::max()) throw std::runtime_error("user ids exhausted");
  NewUser user{static_cast<std::int32_t>(id), "Aerowisp" + std::to_string(id)};
  SqliteStatement insert(db, "INSERT INTO users (id, name) VALUES (?, ?)");
  insert.Bind(1, id).Bind(2, user.name).Run();
  transaction.Commit();
  return user;
}

bool ApiStore::UserExists(std::int64_t id) {
  std::lock_guard lock(mutex);
  SqliteStatement query(db, "SELECT 1 FROM users WHERE id = ?");
  return query.Bind(1, id).Step();
}

bool ApiStore::NameAvailable(std::string_view name) {
  if (!IsAcceptableUserName(name)) return false;
  std::lock_guard lock(mutex);
  SqliteStatement query(db, "SELECT 1 FROM users WHERE name = ?");
  return !query.Bind(1, name).Step();
}

ApiStore::SetNameResult ApiStore::SetName(std::int64_t id, std::string_view name) {
  if (!IsAcceptableUserName(name)) return SetNameResult::NotAvailable;
  std::lock_guard lock(mutex);
  Transaction transaction(*this);
  SqliteStatement user(db, "SELECT 1 FROM users WHERE id = ?");
  if (!user.Bind(1, id).Step()) return SetNameResult::UnknownUser;
  SqliteStatement holder(db, "SELECT id FROM users WHERE name = ?");
  if (holder.Bind(1, name).Step() && holder.Int(0) != id) return SetNameResult::NotAvailable;
  SqliteStatement update(db, "UPDATE users SET name = ? WHERE id = ?");
  update.Bind(1, name).Bind(2, id).Run();
  transaction.Commit();
  return SetNameResult::Stored;
}

bool ApiStore::SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) {
  std::lock_guard lock(mutex);
  Transaction transaction(*this);
  SqliteStatement user(db, "SELECT 1 FROM users WHERE id = ?");
  if (!user.Bind(1, userId).Step()) return false;
  SqliteStatement upsert(db,
                         "INSERT INTO highscores (userid, levelid, score) VALUES (?, ?, ?) "
                         "ON CONFLICT (userid, levelid) DO UPDATE SET score = MAX(score, excluded.score)");
  upsert.Bind(1, userId).Bind(2, levelId).Bind(3, score).Run();
  transaction.Commit();
  return true;
}

std::optional<ApiStore::Best> ApiStore::BestScore(std::int64_t levelId) {
  std::lock_guard lock(mutex);
  SqliteStatement query(db,
                        "SELECT users.name, highscores.score FROM highscores "
                        "JOIN users ON users.id = highscores.userid WHERE highscores.levelid = ? "
                        "ORDER BY highscores.score DESC, highscores.userid ASC LIMIT 1");
  if (!query.Bind(1, levelId).Step()) return std::nullopt;
  return Best{query.Text(0), query.Int(1)};
}

std::int64_t ApiStore::Position(std::int64_t levelId, std::int64_t userId) {
  std::lock_guard lock(mutex);
  SqliteStatement mine(db, "SELECT score FROM highscores WHERE levelid = ? AND userid = ?");
  if (!mine.Bind(1, levelId).Bind(2, userId).Step()) return 0;
  SqliteStatement better(db, "SELECT COUNT(*) FROM highscores WHERE levelid = ? AND score > ?");
  better.Bind(1, levelId).Bind(2, mine.Int(0)).Step();
  return better.Int(0) + 1;
}

void ApiStore::AddPromoCode(std::string_view code, std::int64_t coins) {
  std::lock_guard lock(mutex);
  SqliteStatement insert(db,
                         "INSERT INTO promo_codes (code, coins) VALUES (?, ?) "
                         "ON CONFLICT (code) DO UPDATE SET coins = excluded.coins");
  insert.Bind(1, code).Bind(2, coins).Run();
}

std::optional<std::int64_t> ApiStore::RedeemPromoCode(std::string_view code, std::int64_t userId) {
  std::lock_guard lock(mutex);
  Transaction transaction(*this);
  SqliteStatement lookup(db, "SELECT coins FROM promo_codes WHERE code = ?");
  if (!lookup.Bind(1, code).Step()) return std::nullopt;
  const std::int64_t coins = lookup.Int(0);
  SqliteStatement use(db, "INSERT OR IGNORE INTO promo_uses (code, userid) VALUES (?, ?)");
  use.Bind(1, code).Bind(2, userId).Run();
  const bool firstUse = sqlite3_changes(db) > 0;
  transaction.Commit();
  return firstUse ? coins : 0;
}

void ApiStore::AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) {
  std::lock_guard lock(mutex);
  SqliteStatement insert(db,
                         "INSERT INTO transfer_codes (code, answer) VALUES (?, ?) "
                         "ON CONFLICT (code) DO UPDATE SET answer = excluded.answer");
  insert.Bind(1, code).BindBlob(2, answer).Run();
}

std::optional<std::vector<std::uint8_t>> ApiStore::TransferAnswer(std::string_view code) {
  std::lock_guard lock(mutex);
  SqliteStatement query(db, "SELECT answer FROM transfer_codes WHERE code = ?");
  if (!query.Bind(1, code).Step()) return std::nullopt;
  return query.Blob(0);
}

}  // namespace apiserver

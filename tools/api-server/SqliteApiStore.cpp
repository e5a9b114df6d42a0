#include "tools/api-server/SqliteApiStore.h"

#include <sqlite3.h>

#include <limits>
#include <stdexcept>

#include "tools/api-server/RankBuckets.h"
#include "tools/api-server/SqliteStatement.h"
#include "tools/api-server/UserNameRule.h"

namespace apiserver {

namespace {

std::string RankCountsMigration() {
  std::string sql =
      "CREATE TABLE rank_counts (levelid INTEGER NOT NULL, tier INTEGER NOT NULL, bucket INTEGER NOT NULL,"
      " users INTEGER NOT NULL, PRIMARY KEY (levelid, tier, bucket)) WITHOUT ROWID;";
  std::string added = "CREATE TRIGGER highscores_counted_on_insert AFTER INSERT ON highscores BEGIN ";
  std::string raised =
      "CREATE TRIGGER highscores_counted_on_update AFTER UPDATE OF score ON highscores"
      " WHEN OLD.score <> NEW.score BEGIN ";
  for (int tier = 0; tier < kRankTiers; ++tier) {
    const std::string t = std::to_string(tier);
    sql += "INSERT INTO rank_counts SELECT levelid, " + t + ", " + TierBucketSql("score", tier) +
           ", COUNT(*) FROM highscores GROUP BY levelid, " + TierBucketSql("score", tier) + ";";
    const std::string count = "INSERT INTO rank_counts (levelid, tier, bucket, users) VALUES (NEW.levelid, " + t +
                              ", " + TierBucketSql("NEW.score", tier) +
                              ", 1) ON CONFLICT (levelid, tier, bucket) DO UPDATE SET users = users + 1; ";
    added += count;
    raised += "UPDATE rank_counts SET users = users - 1 WHERE levelid = OLD.levelid AND tier = " + t +
              " AND bucket = " + TierBucketSql("OLD.score", tier) + "; " + count;
  }
  return sql + added + "END;" + raised + "END;";
}

// Each step runs once, in order, inside the transaction that records its number.
const std::vector<std::string> kMigrations = {
    // 1: the first schema; IF NOT EXISTS adopts files made before versions were recorded.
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
    "CREATE TABLE IF NOT EXISTS transfer_codes (code TEXT PRIMARY KEY, answer BLOB NOT NULL);",
    // 2: names unique by their Unicode case-folded key (NOCASE folds ASCII only). Where
    // older rows now clash, the later holder falls back to its default name.
    "ALTER TABLE users ADD COLUMN name_key TEXT;"
    "UPDATE users SET name_key = name_key(name);"
    "UPDATE users SET name = 'Aerowisp' || id, name_key = 'aerowisp' || id"
    " WHERE id NOT IN (SELECT MIN(id) FROM users GROUP BY name_key);"
    "CREATE UNIQUE INDEX users_by_name_key ON users (name_key);"
    // Best score and rank walk this index: ties by user id without a sort.
    "DROP INDEX highscores_by_level;"
    "CREATE INDEX highscores_by_rank ON highscores (levelid, score DESC, userid);",
    // 3: ranks from bucket counts, so they do not count every score of a level.
    RankCountsMigration(),
};

void NameKeyFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
  const std::string key =
      UserNameKey(text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]))) : "");
  sqlite3_result_text(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Commits when the operation ends normally, rolls back when it throws or returns early.
class SqliteApiStore::Transaction {
 public:
  explicit Transaction(SqliteApiStore& store) : store(store) { store.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    store.Execute("COMMIT");
    committed = true;
  }

 private:
  SqliteApiStore& store;
  bool committed = false;
};

SqliteApiStore::SqliteApiStore(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open database " + path + ": " + reason);
  }
  try {
    sqlite3_busy_timeout(db, 5000);
    // The log survives a killed process; NORMAL syncs at checkpoints, so only a power cut can cost
    // the last commits, never the file's consistency.
    if (path != ":memory:") Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    const int functionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "name_key", 1, functionFlags, nullptr, NameKeyFunction, nullptr, nullptr);
    Migrate();
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
}

SqliteApiStore::~SqliteApiStore() {
  usersAbove.reset();  // statements go before their connection
  sqlite3_close(db);
}

void SqliteApiStore::Execute(std::string_view sql) {
  // Only ever called with fixed text; request values go through SqliteStatement.
  char* error = nullptr;
  if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQLite: " + reason);
  }
}

void SqliteApiStore::Migrate() {
  Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  Transaction transaction(*this);
  const std::int64_t version = [&] {
    SqliteStatement current(db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    current.Step();
    return current.Int(0);
  }();
  const auto known = static_cast<std::int64_t>(std::size(kMigrations));
  if (version > known)
    throw std::runtime_error("database schema version " + std::to_string(version) + " is newer than this server");
  for (std::int64_t next = version; next < known; ++next) Execute(kMigrations[next]);
  Execute("DELETE FROM schema_version");
  SqliteStatement record(db, "INSERT INTO schema_version (version) VALUES (?)");
  record.Bind(1, known).Run();
  transaction.Commit();
}

ApiStore::NewUser SqliteApiStore::CreateUser() {
  std::lock_guard lock(mutex);
  Transaction transaction(*this);
  SqliteStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM users");
  next.Step();
  const std::int64_t id = next.Int(0);
  if (id > std::numeric_limits<std::int32_t>::max()) throw std::runtime_error("user ids exhausted");
  NewUser user{static_cast<std::int32_t>(id), "Aerowisp" + std::to_string(id)};
  SqliteStatement insert(db, "INSERT INTO users (id, name, name_key) VALUES (?, ?, ?)");
  insert.Bind(1, id).Bind(2, user.name).Bind(3, UserNameKey(user.name)).Run();
  transaction.Commit();
  return user;
}

bool SqliteApiStore::NameAvailable(std::string_view name) {
  if (!IsAcceptableUserName(name)) return false;
  std::lock_guard lock(mutex);
  SqliteStatement query(db, "SELECT 1 FROM users WHERE name_key = ?");
  return !query.Bind(1, UserNameKey(name)).Step();
}

ApiStore::SetNameResult SqliteApiStore::SetName(std::int64_t id, std::string_view name) {
  if (!IsAcceptableUserName(name)) return SetNameResult::NotAvailable;
  const std::string key = UserNameKey(name);
  std::lock_guard lock(mutex);
  Transaction transaction(*this);
  SqliteStatement user(db, "SELECT 1 FROM users WHERE id = ?");
  if (!user.Bind(1, id).Step()) return SetNameResult::UnknownUser;
  SqliteStatement holder(db, "SELECT id FROM users WHERE name_key = ?");
  if (holder.Bind(1, key).Step() && holder.Int(0) != id) return SetNameResult::NotAvailable;
  SqliteStatement update(db, "UPDATE users SET name = ?, name_key = ? WHERE id = ?");
  update.Bind(1, name).Bind(2, key).Bind(3, id).Run();
  transaction.Commit();
  return SetNameResult::Stored;
}

bool SqliteApiStore::SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) {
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

std::optional<ApiStore::Best> SqliteApiStore::BestScore(std::int64_t levelId) {
  std::lock_guard lock(mutex);
  SqliteStatement query(db,
                        "SELECT users.name, highscores.score FROM highscores "
                        "JOIN users ON users.id = highscores.userid WHERE highscores.levelid = ? "
                        "ORDER BY highscores.score DESC, highscores.userid ASC LIMIT 1");
  if (!query.Bind(1, levelId).Step()) return std::nullopt;
  return Best{query.Text(0), query.Int(1)};
}

std::int64_t SqliteApiStore::Position(std::int64_t levelId, std::int64_t userId) {
  std::lock_guard lock(mutex);
  SqliteStatement mine(db, "SELECT score FROM highscores WHERE levelid = ? AND userid = ?");
  if (!mine.Bind(1, levelId).Bind(2, userId).Step()) return 0;
  if (!usersAbove)
    usersAbove = std::make_unique<SqliteStatement>(db, RankSumSql([](int n) { return "?" + std::to_string(n); }));
  SqliteStatement& better = *usersAbove;
  better.Reset();
  better.Bind(1, levelId);
  int parameter = 2;
  for (const auto& range : BucketsAbove(mine.Int(0))) {
    better.Bind(parameter, range.above).Bind(parameter + 1, range.upTo);
    parameter += 2;
  }
  better.Step();
  const std::int64_t higher = better.Int(0);
  better.Reset();  // a statement left on its row would hold the read transaction open
  return higher + 1;
}

void SqliteApiStore::AddPromoCode(std::string_view code, std::int64_t coins) {
  std::lock_guard lock(mutex);
  SqliteStatement insert(db,
                         "INSERT INTO promo_codes (code, coins) VALUES (?, ?) "
                         "ON CONFLICT (code) DO UPDATE SET coins = excluded.coins");
  insert.Bind(1, code).Bind(2, coins).Run();
}

std::optional<std::int64_t> SqliteApiStore::RedeemPromoCode(std::string_view code, std::int64_t userId) {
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

void SqliteApiStore::AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) {
  std::lock_guard lock(mutex);
  SqliteStatement insert(db,
                         "INSERT INTO transfer_codes (code, answer) VALUES (?, ?) "
                         "ON CONFLICT (code) DO UPDATE SET answer = excluded.answer");
  insert.Bind(1, code).BindBlob(2, answer).Run();
}

std::optional<std::vector<std::uint8_t>> SqliteApiStore::RedeemTransferCode(std::string_view code) {
  std::lock_guard lock(mutex);
  SqliteStatement query(db, "DELETE FROM transfer_codes WHERE code = ? RETURNING answer");
  if (!query.Bind(1, code).Step()) return std::nullopt;
  auto answer = query.Blob(0);
  query.Run();
  return answer;
}

}  // namespace apiserver

/*
 * Keeps users, scores, replays and codes in one SQLite database. Methods that change data hand a
 * function to the write queue, so a check and the write that relies on it happen in one turn,
 * while plain lookups go through Read. A replay enters as a queued row; TakeVerifyJob leases it to
 * a worker, and FinishVerifyJob or RetryVerifyJob settles that attempt. Submitted and uploaded
 * scores reach highscores at once, where triggers keep rank_counts in step, but verified_scores
 * gets a score only with a verified verdict.
 */
#include "tools/api-server/SqliteApiStore.h"

#include <functional>
#include <limits>
#include <stdexcept>

#include "tools/api-server/RankBuckets.h"
#include "tools/api-server/UserNameMigration.h"
#include "tools/api-server/UserNameRule.h"

namespace apiserver {

namespace {

// Builds step 3. Rows already in highscores are counted once by INSERT ... SELECT, later changes
// by two triggers. The SQL depends on kRankTiers and TierBucketSql, and a migrated database does
// not run it again: changing either leaves old counts in old buckets unless a new step rebuilds
// them.
std::string RankCountsMigration() {
  std::string sql =
      "CREATE TABLE rank_counts (levelid INTEGER NOT NULL, tier INTEGER NOT NULL, bucket INTEGER NOT NULL,"
      " users INTEGER NOT NULL, PRIMARY KEY (levelid, tier, bucket)) WITHOUT ROWID;";
  std::string added = "CREATE TRIGGER highscores_counted_on_insert AFTER INSERT ON highscores BEGIN ";
  // KeepBestScore's upsert sets the score even when the old one is better; the WHEN clause spares
  // the counts those writes.
  std::string raised =
      "CREATE TRIGGER highscores_counted_on_update AFTER UPDATE OF score ON highscores"
      " WHEN OLD.score <> NEW.score BEGIN ";
  for (int tier = 0; tier < kRankTiers; ++tier) {
    const std::string t = std::to_string(tier);
    sql += "INSERT INTO rank_counts SELECT levelid, " + t + ", " + TierBucketSql("score", tier) +
           ", COUNT(*) FROM highscores GROUP BY levelid, " + TierBucketSql("score", tier) + ";";
    // The first user in a bucket creates its row with 1, later ones add to it. Both triggers use
    // this text, as NEW exists in each.
    const std::string count = "INSERT INTO rank_counts (levelid, tier, bucket, users) VALUES (NEW.levelid, " + t +
                              ", " + TierBucketSql("NEW.score", tier) +
                              ", 1) ON CONFLICT (levelid, tier, bucket) DO UPDATE SET users = users + 1; ";
    added += count;
    // A raised score leaves its old bucket and enters the new one in each tier: from bucket 3 to
    // 5, bucket 3 loses a user and 5 gains one. If both scores share a bucket, the two changes
    // cancel out. A bucket that empties keeps its row with 0 users.
    raised += "UPDATE rank_counts SET users = users - 1 WHERE levelid = OLD.levelid AND tier = " + t +
              " AND bucket = " + TierBucketSql("OLD.score", tier) + "; " + count;
  }
  return sql + added + "END;" + raised + "END;";
}

// 4: the keys of today's name rule (NFKC, case folding); names it refuses, and names whose
// key an earlier holder has, fall back to their default name.
void RekeyUserNames(SqliteConnection& db) {
  std::vector<StoredUserName> rows;
  // All rows are read before any is changed, in id order, so that the earlier holder of a key
  // comes first.
  for (auto all = db.Prepared("SELECT id, name, name_key FROM users ORDER BY id"); all->Step();)
    rows.push_back({all->Int(0), all->Text(1), all->Text(2)});
  // With the unique index in place, an update could fail halfway merely because another row still
  // has the key it is about to give up. Creating the index again below also proves that the final
  // keys are unique.
  db.Execute("DROP INDEX users_by_name_key");  // keys swap places on the way
  for (const StoredUserName& row : RekeyedUserNames(rows))
    db.Prepared("UPDATE users SET name = ?, name_key = ? WHERE id = ?")->Bind(1, row.name).Bind(2, row.key).Bind(3, row.id).Run();
  db.Execute("CREATE UNIQUE INDEX users_by_name_key ON users (name_key)");
}

// The wall clock in milliseconds, for job leases.
constexpr const char* kNowMs = "CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)";

using Migration = std::function<void(SqliteConnection&)>;
Migration Sql(std::string sql) {
  // The step owns its text, since the list outlives the strings it was built from.
  return [sql = std::move(sql)](SqliteConnection& db) { db.Execute(sql); };
}

// Each step runs once, in order, inside the transaction that records its number.
const std::vector<Migration> kMigrations = {Sql(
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
    "CREATE TABLE IF NOT EXISTS transfer_codes (code TEXT PRIMARY KEY, answer BLOB NOT NULL);"),
    // 2: names unique by their Unicode case-folded key (NOCASE folds ASCII only). Where
    // older rows now clash, the later holder falls back to its default name.
    Sql("ALTER TABLE users ADD COLUMN name_key TEXT;"
    "UPDATE users SET name_key = name_key(name);"
    "UPDATE users SET name = 'Aerowisp' || id, name_key = 'aerowisp' || id"
    " WHERE id NOT IN (SELECT MIN(id) FROM users GROUP BY name_key);"
    "CREATE UNIQUE INDEX users_by_name_key ON users (name_key);"
    // Best score and rank walk this index: ties by user id without a sort.
    "DROP INDEX highscores_by_level;"
    "CREATE INDEX highscores_by_rank ON highscores (levelid, score DESC, userid);"),
    // 3: ranks from bucket counts, so they do not count every score of a level.
    Sql(RankCountsMigration()),
    RekeyUserNames,
    // 5: replays that back scores, their verification queue (a job is leased to one worker until
    // lease_until, milliseconds since 1970), the replay keys' hashes, and the verified scores.
    // IF NOT EXISTS: a second run of the step finds nothing to do.
    Sql("CREATE TABLE IF NOT EXISTS user_keys (userid INTEGER PRIMARY KEY REFERENCES users(id), key_hash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS replays ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " userid INTEGER NOT NULL REFERENCES users(id),"
    " levelid INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " bytes BLOB NOT NULL,"
    " uploaded TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
    " state TEXT NOT NULL DEFAULT 'queued'"
    "  CHECK (state IN ('queued', 'verified', 'rejected', 'unknown-build', 'failed')),"
    " reason TEXT NOT NULL DEFAULT '',"
    " attempts INTEGER NOT NULL DEFAULT 0,"
    " lease_until INTEGER);"
    "CREATE INDEX IF NOT EXISTS replays_queued ON replays (id) WHERE state = 'queued';"
    "CREATE INDEX IF NOT EXISTS replays_verified ON replays (levelid, userid, score) WHERE state = 'verified';"
    "CREATE TABLE IF NOT EXISTS verified_scores ("
    " userid INTEGER NOT NULL REFERENCES users(id),"
    " levelid INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " PRIMARY KEY (userid, levelid));"
    "CREATE INDEX IF NOT EXISTS verified_scores_by_rank ON verified_scores (levelid, score DESC, userid);"),
};

// The top score of `table` (highscores or verified_scores), and its user.
std::string TopScoreSql(const std::string& table) {
  // A table name cannot be bound as a parameter, so it is pasted in; callers pass fixed names
  // only. Of two users with 900 points, the lower user id comes out on top.
  return "SELECT users.name, top.score, top.userid FROM " + table +
         " AS top JOIN users ON users.id = top.userid WHERE top.levelid = ?1"
         " ORDER BY top.score DESC, top.userid ASC LIMIT 1";
}

// Finds the verified replay behind the top score, the oldest if several match. It must be by the
// same user and of exactly that score: if user 3 leads with 900 but has only a verified replay of
// 850, there is no row, even if another user has a verified 900. Both uses of ?1 are filled by a
// single Bind.
std::string RecordReplaySql(const std::string& table) {
  return "WITH top AS (" + TopScoreSql(table) +
         ") SELECT top.name, top.score, replays.id FROM top JOIN replays ON replays.levelid = ?1"
         " AND replays.userid = top.userid AND replays.score = top.score AND replays.state = 'verified'"
         " ORDER BY replays.id LIMIT 1";
}

// Inserts a first score or keeps the higher of the two: with 500 stored, 400 changes nothing and
// 600 replaces it.
void KeepBestScore(SqliteConnection& db, std::int64_t userId, std::int64_t levelId, std::int64_t score) {
  db.Prepared(
        "INSERT INTO highscores (userid, levelid, score) VALUES (?, ?, ?) "
        "ON CONFLICT (userid, levelid) DO UPDATE SET score = MAX(score, excluded.score)")
      ->Bind(1, userId)
      .Bind(2, levelId)
      .Bind(3, score)
      .Run();
}

// The version is the number of steps already applied, and so also the index of the next one. At
// version 3 of 5, kMigrations[3] and [4] run, then 5 is recorded. New steps therefore go at the
// end of the list, and existing ones must not be moved or removed.
void Migrate(SqliteConnection& db) {
  db.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  // An empty table gives 0, so all steps run. The lambda lets go of the statement before they do,
  // because SQLite will not drop an index while another statement on the connection is still
  // reading.
  const std::int64_t version = [&] {
    auto current = db.Prepared("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    current->Step();
    return current->Int(0);
  }();
  const auto known = static_cast<std::int64_t>(std::size(kMigrations));
  // A newer server may have changed tables in ways this one does not know, so it refuses to start
  // rather than write to them.
  if (version > known)
    throw std::runtime_error("database schema version " + std::to_string(version) + " is newer than this server");
  for (std::int64_t next = version; next < known; ++next) kMigrations[next](db);
  // Replaces the old number, so the table holds a single row.
  db.Execute("DELETE FROM schema_version");
  db.Prepared("INSERT INTO schema_version (version) VALUES (?)")->Bind(1, known).Run();
}

// Writers call this inside their queued function, so that the answer still holds when they write.
bool UserExists(SqliteConnection& db, std::int64_t id) {
  return db.Prepared("SELECT 1 FROM users WHERE id = ?")->Bind(1, id).Step();
}

}  // namespace

// The order matters: the writer opens the database, the queue migrates it, and only then is the
// reader pool set up, so no reader meets an old schema. An in-memory database gets neither
// checkpointer nor readers.
SqliteApiStore::SqliteApiStore(const std::string& path, std::size_t readerCount) {
  auto writer = std::make_unique<SqliteConnection>(path, SqliteConnection::Role::Writer);
  // A second connection to ":memory:" would open a database of its own.
  const bool shared = path != ":memory:";
  // Must come before the move below, which leaves writer null. The connection object itself stays
  // where it is, so a reference to it remains good.
  if (shared) checkpoints = std::make_unique<SqliteCheckpointer>(path, *writer);
  writes = std::make_unique<SqliteWriteQueue>(std::move(writer));
  writes->Run(Migrate);
  if (shared && readerCount > 0)
    readers = std::make_unique<LeasePool<SqliteConnection>>(
        [path] { return std::make_unique<SqliteConnection>(path, SqliteConnection::Role::Reader); }, readerCount);
}

void SqliteApiStore::Ping() {
  // Reads a real table, so the database itself has to answer, which a bare SELECT 1 would not
  // show. Migrate has made sure the table exists.
  Read([](SqliteConnection& db) { db.Prepared("SELECT COUNT(*) FROM schema_version")->Step(); });
}

ApiStore::NewUser SqliteApiStore::CreateUser() {
  return writes->Run([](SqliteConnection& db) {
    // The id is chosen here and not by AUTOINCREMENT because the default name contains it: after
    // user 41 comes 42, "Aerowisp42". Choosing and inserting in one queued function keeps two
    // calls from getting the same id.
    auto next = db.Prepared("SELECT COALESCE(MAX(id), 0) + 1 FROM users");
    next->Step();
    const std::int64_t id = next->Int(0);
    // NewUser holds 32 bits, so 2147483647 is the last id; the cast below would change anything
    // larger.
    if (id > std::numeric_limits<std::int32_t>::max()) throw std::runtime_error("user ids exhausted");
    NewUser user{static_cast<std::int32_t>(id), "Aerowisp" + std::to_string(id)};
    db.Prepared("INSERT INTO users (id, name, name_key) VALUES (?, ?, ?)")
        ->Bind(1, id)
        .Bind(2, user.name)
        .Bind(3, UserNameKey(user.name))
        .Run();
    return user;
  });
}

// The answer is a snapshot and reserves nothing, so SetName checks again. Names are compared by
// key: one that differs from a taken name only in case is taken too.
bool SqliteApiStore::NameAvailable(std::string_view name) {
  if (!IsAcceptableUserName(name)) return false;
  const std::string key = UserNameKey(name);
  return Read([&](SqliteConnection& db) {
    return !db.Prepared("SELECT 1 FROM users WHERE name_key = ?")->Bind(1, key).Step();
  });
}

// An unacceptable name is refused before the user is looked up, so it gives NotAvailable even for
// an unknown id.
ApiStore::SetNameResult SqliteApiStore::SetName(std::int64_t id, std::string_view name) {
  if (!IsAcceptableUserName(name)) return SetNameResult::NotAvailable;
  const std::string key = UserNameKey(name);
  return writes->Run([&](SqliteConnection& db) {
    if (!UserExists(db, id)) return SetNameResult::UnknownUser;
    auto holder = db.Prepared("SELECT id FROM users WHERE name_key = ?");
    // A user may hold the key already, as when "bob" becomes "Bob"; only another holder blocks the
    // change.
    if (holder->Bind(1, key).Step() && holder->Int(0) != id) return SetNameResult::NotAvailable;
    db.Prepared("UPDATE users SET name = ?, name_key = ? WHERE id = ?")->Bind(1, name).Bind(2, key).Bind(3, id).Run();
    return SetNameResult::Stored;
  });
}

// False means an unknown user. A score below the stored best still returns true, though it changes
// nothing.
bool SqliteApiStore::SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) {
  return writes->Run([&](SqliteConnection& db) {
    if (!UserExists(db, userId)) return false;
    KeepBestScore(db, userId, levelId, score);
    return true;
  });
}

std::optional<ApiStore::Best> SqliteApiStore::BestScore(std::int64_t levelId) {
  static const std::string best = TopScoreSql("highscores");
  return Read([&](SqliteConnection& db) -> std::optional<Best> {
    auto query = db.Prepared(best);
    // No row means that nobody has a score on this level, which is not the same as a best score of
    // 0.
    if (!query->Bind(1, levelId).Step()) return std::nullopt;
    return Best{query->Text(0), query->Int(1)};
  });
}

// Like BestScore, but over verified_scores, which FinishVerifyJob fills; a higher score still
// waiting for its verdict does not show here.
std::optional<ApiStore::Best> SqliteApiStore::BestVerifiedScore(std::int64_t levelId) {
  static const std::string best = TopScoreSql("verified_scores");
  return Read([&](SqliteConnection& db) -> std::optional<Best> {
    auto query = db.Prepared(best);
    if (!query->Bind(1, levelId).Step()) return std::nullopt;
    return Best{query->Text(0), query->Int(1)};
  });
}

// Places start at 1, so 0 is free to mean that the user has no score on the level: mine is then
// empty and the query gives no row.
std::int64_t SqliteApiStore::Position(std::int64_t levelId, std::int64_t userId) {
  static const std::string position =
      "WITH mine AS (SELECT score FROM highscores WHERE levelid = ?1 AND userid = ?2)"
      " SELECT (" + RankSumSqlOverScore("?1", "mine.score") + ") + 1 FROM mine";
  return Read([&](SqliteConnection& db) -> std::int64_t {
    auto query = db.Prepared(position);
    return query->Bind(1, levelId).Bind(2, userId).Step() ? query->Int(0) : 0;
  });
}

// Verified scores are far fewer than scores: they are counted, not kept in rank buckets.
std::int64_t SqliteApiStore::VerifiedPosition(std::int64_t levelId, std::int64_t userId) {
  // Counts the strictly higher scores and adds 1, so equal scores share a place: 900, 900 and 800
  // rank 1, 1 and 3. As in Position, 0 means no score.
  return Read([&](SqliteConnection& db) -> std::int64_t {
    auto query = db.Prepared(
        "WITH mine AS (SELECT score FROM verified_scores WHERE levelid = ?1 AND userid = ?2)"
        " SELECT (SELECT COUNT(*) FROM verified_scores WHERE levelid = ?1 AND score > mine.score) + 1 FROM mine");
    return query->Bind(1, levelId).Bind(2, userId).Step() ? query->Int(0) : 0;
  });
}

// The first key binds for good: a later call leaves the row alone and gets the stored hash back. A
// caller learns whether its key is the user's by comparing the result with its own hash. An
// unknown user gives nullopt.
std::optional<std::string> SqliteApiStore::BindReplayKey(std::int64_t userId, std::string_view keyHash) {
  return writes->Run([&](SqliteConnection& db) -> std::optional<std::string> {
    if (!UserExists(db, userId)) return std::nullopt;
    db.Prepared("INSERT INTO user_keys (userid, key_hash) VALUES (?, ?) ON CONFLICT (userid) DO NOTHING")
        ->Bind(1, userId)
        .Bind(2, keyHash)
        .Run();
    auto bound = db.Prepared("SELECT key_hash FROM user_keys WHERE userid = ?");
    bound->Bind(1, userId).Step();
    return bound->Text(0);
  });
}

// The row is its own queue entry, since state defaults to 'queued' with no attempts and no lease.
// The score counts in highscores right away, before any verdict. This method does not look the
// user up, as BindReplayKey does.
std::int64_t SqliteApiStore::AddReplay(const NewReplay& replay) {
  return writes->Run([&](SqliteConnection& db) {
    auto stored = db.Prepared("INSERT INTO replays (userid, levelid, score, bytes) VALUES (?, ?, ?, ?) RETURNING id");
    if (!stored->Bind(1, replay.userId).Bind(2, replay.levelId).Bind(3, replay.score).BindBlob(4, replay.bytes).Step())
      throw std::runtime_error("replay not stored");
    // The id is read first, because a column is valid only while the statement stands on its row.
    const std::int64_t id = stored->Int(0);
    stored->Run();
    KeepBestScore(db, replay.userId, replay.levelId, replay.score);
    return id;
  });
}

std::optional<ApiStore::StoredReplay> SqliteApiStore::FindReplay(std::int64_t replayId) {
  return Read([&](SqliteConnection& db) -> std::optional<StoredReplay> {
    auto query =
        db.Prepared("SELECT userid, levelid, score, state, reason, attempts, bytes FROM replays WHERE id = ?");
    if (!query->Bind(1, replayId).Step()) return std::nullopt;
    // Values are matched to the struct by position, so the SELECT's columns and StoredReplay's
    // fields must change together.
    return StoredReplay{query->Int(0), query->Int(1), query->Int(2), ReplayStateFromName(query->Text(3)),
                        query->Text(4), static_cast<int>(query->Int(5)), query->Blob(6)};
  });
}

// The flag chooses whose top score is looked up; the replay itself must be verified either way.
// Nullopt therefore means either no score or a leader without a matching verified replay.
std::optional<ApiStore::Record> SqliteApiStore::RecordReplay(std::int64_t levelId, bool verifiedOnly) {
  static const std::string ofAll = RecordReplaySql("highscores");
  static const std::string ofVerified = RecordReplaySql("verified_scores");
  return Read([&](SqliteConnection& db) -> std::optional<Record> {
    auto query = db.Prepared(verifiedOnly ? ofVerified : ofAll);
    if (!query->Bind(1, levelId).Step()) return std::nullopt;
    return Record{query->Text(0), query->Int(1), query->Int(2)};
  });
}

// Leases the oldest waiting replay, raising attempts as it does so. The number travels in the job
// and identifies this lease later. If a worker dies, nothing needs cleaning up: once lease_until
// has passed, the row can be taken again.
std::optional<ApiStore::VerifyJob> SqliteApiStore::TakeVerifyJob(std::chrono::milliseconds lease) {
  static const std::string now = kNowMs;
  // Fails jobs whose last allowed attempt ran out without a verdict. A last attempt still within
  // its lease is left alone, and any earlier reason is kept after the new text.
  static const std::string expire =
      "UPDATE replays SET state = 'failed', lease_until = NULL, reason = 'no verdict after ' || attempts ||"
      " ' attempts' || CASE WHEN reason = '' THEN '' ELSE ': ' || reason END"
      " WHERE state = 'queued' AND attempts >= ?1 AND lease_until < " + now;
  // Finding and leasing are one statement. With the clock at 1000000 and a lease of 30000 ms, the
  // row is hidden from other workers until 1030000.
  static const std::string take =
      "UPDATE replays SET attempts = attempts + 1, lease_until = " + now + " + ?2"
      " WHERE id = (SELECT id FROM replays WHERE state = 'queued' AND attempts < ?1"
      "  AND (lease_until IS NULL OR lease_until < " + now + ") ORDER BY id LIMIT 1)"
      " RETURNING id, levelid, score, attempts, bytes";
  return writes->Run([&](SqliteConnection& db) -> std::optional<VerifyJob> {
    db.Prepared(expire)->Bind(1, kMaxVerifyAttempts).Run();
    auto query = db.Prepared(take);
    if (!query->Bind(1, kMaxVerifyAttempts).Bind(2, lease.count()).Step()) return std::nullopt;
    VerifyJob job{query->Int(0), query->Int(1), query->Int(2), static_cast<int>(query->Int(3)), query->Blob(4)};
    query->Run();
    return job;
  });
}

// Matching on attempts shuts out a worker that lost its lease. If attempt 1 runs out and another
// worker takes attempt 2, the first one's verdict finds no row and returns false, leaving the
// replay to attempt 2. Requiring 'queued' also keeps a settled verdict from being overwritten.
bool SqliteApiStore::FinishVerifyJob(const VerifyJob& job, ReplayState verdict, std::string_view reason) {
  const std::string state(ReplayStateName(verdict));
  return writes->Run([&](SqliteConnection& db) {
    db.Prepared(
          "UPDATE replays SET state = ?3, reason = ?4, lease_until = NULL"
          " WHERE id = ?1 AND attempts = ?2 AND state = 'queued'")
        ->Bind(1, job.replayId)
        .Bind(2, job.attempt)
        .Bind(3, state)
        .Bind(4, reason)
        .Run();
    // Has to follow the UPDATE directly, since the count is that of the latest change.
    if (db.Changes() == 0) return false;
    // The score is copied from the stored replay, not from the job, and only ever raises the
    // user's verified best.
    if (verdict == ReplayState::Verified)
      db.Prepared(
            "INSERT INTO verified_scores (userid, levelid, score) SELECT userid, levelid, score FROM replays"
            " WHERE id = ? ON CONFLICT (userid, levelid) DO UPDATE SET score = MAX(score, excluded.score)")
          ->Bind(1, job.replayId)
          .Run();
    return true;
  });
}

// For an attempt that ended without a verdict. Clearing the lease makes the job available at once,
// and its low id puts it ahead of newer ones. The attempt still counts: with a limit of 3, the
// third one fails the replay here. An outdated job matches no row and changes nothing.
void SqliteApiStore::RetryVerifyJob(const VerifyJob& job, std::string_view reason) {
  writes->Run([&](SqliteConnection& db) {
    db.Prepared(
          "UPDATE replays SET lease_until = NULL, reason = ?3,"
          " state = CASE WHEN attempts >= ?4 THEN 'failed' ELSE state END"
          " WHERE id = ?1 AND attempts = ?2 AND state = 'queued'")
        ->Bind(1, job.replayId)
        .Bind(2, job.attempt)
        .Bind(3, RetryReason(job, reason))
        .Bind(4, kMaxVerifyAttempts)
        .Run();
  });
}

// Adding a code again changes its worth but leaves promo_uses alone, so users who have redeemed it
// cannot do so again.
void SqliteApiStore::AddPromoCode(std::string_view code, std::int64_t coins) {
  writes->Run([&](SqliteConnection& db) {
    db.Prepared(
          "INSERT INTO promo_codes (code, coins) VALUES (?, ?) "
          "ON CONFLICT (code) DO UPDATE SET coins = excluded.coins")
        ->Bind(1, code)
        .Bind(2, coins)
        .Run();
  });
}

// Nullopt means an unknown code, 0 one this user has already used. The command line admits only
// codes worth 1 or more, which keeps 0 distinct.
std::optional<std::int64_t> SqliteApiStore::RedeemPromoCode(std::string_view code, std::int64_t userId) {
  return writes->Run([&](SqliteConnection& db) -> std::optional<std::int64_t> {
    auto lookup = db.Prepared("SELECT coins FROM promo_codes WHERE code = ?");
    if (!lookup->Bind(1, code).Step()) return std::nullopt;
    const std::int64_t coins = lookup->Int(0);
    // The primary key (code, userid) makes a second use an ignored insert with no changes.
    // Checking and marking are thus one step, and coins are granted once.
    db.Prepared("INSERT OR IGNORE INTO promo_uses (code, userid) VALUES (?, ?)")->Bind(1, code).Bind(2, userId).Run();
    return db.Changes() > 0 ? coins : 0;
  });
}

// A code that is still waiting gets the new answer; one already redeemed has no row left and is
// simply created anew.
void SqliteApiStore::AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) {
  writes->Run([&](SqliteConnection& db) {
    db.Prepared(
          "INSERT INTO transfer_codes (code, answer) VALUES (?, ?) "
          "ON CONFLICT (code) DO UPDATE SET answer = excluded.answer")
        ->Bind(1, code)
        .BindBlob(2, answer)
        .Run();
  });
}

std::optional<std::vector<std::uint8_t>> SqliteApiStore::RedeemTransferCode(std::string_view code) {
  return writes->Run([&](SqliteConnection& db) -> std::optional<std::vector<std::uint8_t>> {
    // Deleting and reading in one statement makes the code work once: of two requests with the
    // same code, the second finds no row.
    auto query = db.Prepared("DELETE FROM transfer_codes WHERE code = ? RETURNING answer");
    if (!query->Bind(1, code).Step()) return std::nullopt;
    auto answer = query->Blob(0);
    query->Run();
    return answer;
  });
}

}  // namespace apiserver

#include "tools/api-server/PostgresApiStore.h"

#include <functional>
#include <iterator>

#include "tools/api-server/RankBuckets.h"
#include "tools/api-server/UserNameMigration.h"
#include "tools/api-server/UserNameRule.h"

namespace apiserver {

namespace {

constexpr const char* kUniqueViolation = "23505";
constexpr const char* kForeignKeyViolation = "23503";

// Serialises schema changes of servers that start at the same moment.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(727001)";

const std::string kTiers = "generate_series(0, " + std::to_string(kRankTiers - 1) + ") AS tier";
const std::string kShift = " >> (" + std::to_string(kRankTierBits) + " * tier)";

// The trigger function keeping the counts; `shard` is the SQL of the shard column's value, or
// empty for counts without shards. Old and new buckets change in one statement, in key order,
// so two writers never lock the same counts in opposite orders.
std::string CountRankFunction(const std::string& shard) {
  const std::string shardColumn = shard.empty() ? "" : ", shard";
  return "CREATE OR REPLACE FUNCTION count_rank() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " IF TG_OP = 'UPDATE' AND OLD.score = NEW.score THEN RETURN NULL; END IF;"
         " INSERT INTO rank_counts (levelid, tier, bucket" + shardColumn + ", users)"
         "  SELECT NEW.levelid, tier, bucket" + (shard.empty() ? "" : ", " + shard) + ", SUM(change) FROM ("
         "   SELECT tier, OLD.score" + kShift + " AS bucket, -1 AS change FROM " + kTiers + " WHERE TG_OP = 'UPDATE'"
         "   UNION ALL SELECT tier, NEW.score" + kShift + ", 1 FROM " + kTiers + ") AS changes"
         "  GROUP BY tier, bucket HAVING SUM(change) <> 0 ORDER BY tier, bucket"
         "  ON CONFLICT (levelid, tier, bucket" + shardColumn + ")"
         "  DO UPDATE SET users = rank_counts.users + excluded.users;"
         " RETURN NULL; END $$;";
}

std::string RankCountsMigration() {
  return "CREATE TABLE rank_counts (levelid bigint NOT NULL, tier integer NOT NULL, bucket bigint NOT NULL,"
         " users bigint NOT NULL, PRIMARY KEY (levelid, tier, bucket));"
         "INSERT INTO rank_counts SELECT levelid, tier, score" + kShift + ", COUNT(*)"
         " FROM highscores, " + kTiers + " GROUP BY levelid, tier, score" + kShift + ";" +
         CountRankFunction("") +
         "CREATE TRIGGER highscores_counted AFTER INSERT OR UPDATE OF score ON highscores"
         " FOR EACH ROW EXECUTE FUNCTION count_rank();";
}

// The counts so far stay in shard 0; a user's later changes may leave a negative count in its
// own shard, which the sum over shards settles.
std::string RankShardsMigration() {
  return "ALTER TABLE rank_counts ADD COLUMN shard integer NOT NULL DEFAULT 0;"
         "ALTER TABLE rank_counts DROP CONSTRAINT rank_counts_pkey;"
         "ALTER TABLE rank_counts ADD PRIMARY KEY (levelid, tier, bucket, shard);" +
         CountRankFunction(PostgresApiStore::RankShardSql("NEW.userid", "tier"));
}

// 4: the keys of today's name rule (NFKC, case folding); names it refuses, and names whose
// key an earlier holder has, fall back to their default name.
void RekeyUserNames(PgConnection& connection) {
  std::vector<StoredUserName> rows;
  const auto all = connection.Query("SELECT id, name, name_key FROM users ORDER BY id");
  for (int row = 0; row < all.Rows(); ++row) rows.push_back({all.Int(row, 0), all.Text(row, 1), all.Text(row, 2)});
  connection.Execute("ALTER TABLE users DROP CONSTRAINT users_name_key_key");  // keys swap places on the way
  connection.Prepare({{"rekey_user", "UPDATE users SET name = $2, name_key = $3 WHERE id = $1"}});
  for (const StoredUserName& row : RekeyedUserNames(rows)) connection.Run("rekey_user", {row.id, row.name, row.key});
  connection.Execute("ALTER TABLE users ADD CONSTRAINT users_name_key_key UNIQUE (name_key)");
}

// The database's clock in milliseconds, for job leases: one clock for every worker machine.
const std::string kNowMs = "(extract(epoch FROM clock_timestamp()) * 1000)::bigint";

// The top score of `table` (highscores or verified_scores), and its user.
std::string TopScoreSql(const std::string& table) {
  return "SELECT users.name, top.score, top.userid FROM " + table +
         " AS top JOIN users ON users.id = top.userid WHERE top.levelid = $1"
         " ORDER BY top.score DESC, top.userid ASC LIMIT 1";
}

std::string RecordReplaySql(const std::string& table) {
  return "WITH top AS (" + TopScoreSql(table) +
         ") SELECT top.name, top.score, replays.id FROM top JOIN replays ON replays.levelid = $1"
         " AND replays.userid = top.userid AND replays.score = top.score AND replays.state = 'verified'"
         " ORDER BY replays.id LIMIT 1";
}

using Migration = std::function<void(PgConnection&)>;
Migration Sql(std::string sql) {
  return [sql = std::move(sql)](PgConnection& connection) { connection.Execute(sql); };
}

// Each step runs once, in order, inside the transaction that records its number.
const std::vector<Migration> kMigrations = {
    Sql("CREATE SEQUENCE user_ids AS integer;"
    "CREATE TABLE users ("
    " id bigint PRIMARY KEY DEFAULT nextval('user_ids'),"
    " name text NOT NULL,"
    " name_key text NOT NULL UNIQUE);"
    "ALTER SEQUENCE user_ids OWNED BY users.id;"
    "CREATE TABLE highscores ("
    " userid bigint NOT NULL REFERENCES users (id),"
    " levelid bigint NOT NULL,"
    " score bigint NOT NULL,"
    " PRIMARY KEY (userid, levelid));"
    "CREATE INDEX highscores_by_rank ON highscores (levelid, score DESC, userid);"
    "CREATE TABLE promo_codes (code text PRIMARY KEY, coins bigint NOT NULL);"
    "CREATE TABLE promo_uses (code text NOT NULL, userid bigint NOT NULL, PRIMARY KEY (code, userid));"
    "CREATE TABLE transfer_codes (code text PRIMARY KEY, answer bytea NOT NULL);"),
    // 2: ranks from bucket counts (see RankBuckets.h).
    Sql(RankCountsMigration()),
    // 3: the counts in shards.
    Sql(RankShardsMigration()),
    RekeyUserNames,
    // 5: replays that back scores, their verification queue (a job is leased to one worker until
    // lease_until, milliseconds since 1970), the replay keys' hashes, and the verified scores.
    // IF NOT EXISTS: a second run of the step finds nothing to do.
    Sql("CREATE TABLE IF NOT EXISTS user_keys (userid bigint PRIMARY KEY REFERENCES users (id), key_hash text NOT NULL);"
    "CREATE TABLE IF NOT EXISTS replays ("
    " id bigserial PRIMARY KEY,"
    " userid bigint NOT NULL REFERENCES users (id),"
    " levelid bigint NOT NULL,"
    " score bigint NOT NULL,"
    " bytes bytea NOT NULL,"
    " uploaded timestamptz NOT NULL DEFAULT now(),"
    " state text NOT NULL DEFAULT 'queued'"
    "  CHECK (state IN ('queued', 'verified', 'rejected', 'unknown-build', 'failed')),"
    " reason text NOT NULL DEFAULT '',"
    " attempts integer NOT NULL DEFAULT 0,"
    " lease_until bigint);"
    "CREATE INDEX IF NOT EXISTS replays_queued ON replays (id) WHERE state = 'queued';"
    "CREATE INDEX IF NOT EXISTS replays_verified ON replays (levelid, userid, score) WHERE state = 'verified';"
    "CREATE TABLE IF NOT EXISTS verified_scores ("
    " userid bigint NOT NULL REFERENCES users (id),"
    " levelid bigint NOT NULL,"
    " score bigint NOT NULL,"
    " PRIMARY KEY (userid, levelid));"
    "CREATE INDEX IF NOT EXISTS verified_scores_by_rank ON verified_scores (levelid, score DESC, userid);"),
};

const std::vector<PgStatement> kStatements() {
  return {
    // The default name needs the id, so both come from one statement.
    {"create_user",
     "INSERT INTO users (id, name, name_key) SELECT n, 'Aerowisp' || n, 'aerowisp' || n"
     " FROM nextval('user_ids') AS n RETURNING id, name"},
    {"name_taken", "SELECT 1 FROM users WHERE name_key = $1"},
    // One statement: the unique key refuses a name another server stored a moment ago.
    {"set_name", "UPDATE users SET name = $2, name_key = $3 WHERE id = $1"},
    {"submit_score",
     "INSERT INTO highscores (userid, levelid, score) VALUES ($1, $2, $3)"
     " ON CONFLICT (userid, levelid) DO UPDATE SET score = GREATEST(highscores.score, excluded.score)"},
    {"best_score", TopScoreSql("highscores")},
    {"best_verified_score", TopScoreSql("verified_scores")},
    // Verified scores are far fewer than scores: they are counted, not kept in rank buckets.
    {"verified_position",
     "WITH mine AS (SELECT score FROM verified_scores WHERE levelid = $1 AND userid = $2)"
     " SELECT (SELECT COUNT(*) FROM verified_scores WHERE levelid = $1 AND score > mine.score) + 1 FROM mine"},
    // A key, once bound, stays: the insert of a second one does nothing, and the bound one comes back.
    {"bind_replay_key",
     "WITH added AS (INSERT INTO user_keys (userid, key_hash) VALUES ($1, $2)"
     "  ON CONFLICT (userid) DO NOTHING RETURNING key_hash)"
     " SELECT key_hash FROM added UNION ALL SELECT key_hash FROM user_keys WHERE userid = $1"},
    {"add_replay",
     "WITH stored AS (INSERT INTO replays (userid, levelid, score, bytes) VALUES ($1, $2, $3, $4) RETURNING id),"
     " kept AS (INSERT INTO highscores (userid, levelid, score) VALUES ($1, $2, $3)"
     "  ON CONFLICT (userid, levelid) DO UPDATE SET score = GREATEST(highscores.score, excluded.score))"
     " SELECT id FROM stored"},
    {"find_replay", "SELECT userid, levelid, score, state, reason, attempts, bytes FROM replays WHERE id = $1"},
    {"record_replay", RecordReplaySql("highscores")},
    {"verified_record_replay", RecordReplaySql("verified_scores")},
    {"expire_verify_jobs",
     "UPDATE replays SET state = 'failed', lease_until = NULL, reason = 'no verdict after ' || attempts ||"
     " ' attempts' || CASE WHEN reason = '' THEN '' ELSE ': ' || reason END"
     " WHERE state = 'queued' AND attempts >= $1 AND lease_until < " + kNowMs},
    // SKIP LOCKED: workers taking at the same moment each get a job of their own, none waits.
    {"take_verify_job",
     "UPDATE replays SET attempts = attempts + 1, lease_until = " + kNowMs + " + $2"
     " WHERE id = (SELECT id FROM replays WHERE state = 'queued' AND attempts < $1"
     "  AND (lease_until IS NULL OR lease_until < " + kNowMs + ") ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED)"
     " RETURNING id, levelid, score, attempts, bytes"},
    {"finish_verify_job",
     "WITH done AS (UPDATE replays SET state = $3, reason = $4, lease_until = NULL"
     "  WHERE id = $1 AND attempts = $2 AND state = 'queued' RETURNING userid, levelid, score, state),"
     " counted AS (INSERT INTO verified_scores (userid, levelid, score)"
     "  SELECT userid, levelid, score FROM done WHERE state = 'verified'"
     "  ON CONFLICT (userid, levelid) DO UPDATE SET score = GREATEST(verified_scores.score, excluded.score))"
     " SELECT 1 FROM done"},
    {"retry_verify_job",
     "UPDATE replays SET lease_until = NULL, reason = $3,"
     " state = CASE WHEN attempts >= $4 THEN 'failed' ELSE state END"
     " WHERE id = $1 AND attempts = $2 AND state = 'queued'"},
    // No row without a score.
    {"position",
     "WITH mine AS (SELECT score FROM highscores WHERE levelid = $1 AND userid = $2)"
     " SELECT (" + RankSumSqlOverScore("$1", "mine.score") + ") + 1 FROM mine"},
    {"add_promo",
     "INSERT INTO promo_codes (code, coins) VALUES ($1, $2)"
     " ON CONFLICT (code) DO UPDATE SET coins = excluded.coins"},
    // The use's primary key decides the first use, also between servers.
    {"redeem_promo",
     "WITH found AS (SELECT code, coins FROM promo_codes WHERE code = $1),"
     " used AS (INSERT INTO promo_uses (code, userid) SELECT code, $2 FROM found"
     "  ON CONFLICT DO NOTHING RETURNING 1)"
     " SELECT coins, EXISTS (SELECT 1 FROM used) FROM found"},
    {"add_transfer",
     "INSERT INTO transfer_codes (code, answer) VALUES ($1, $2)"
     " ON CONFLICT (code) DO UPDATE SET answer = excluded.answer"},
    // Of two servers deleting the same row at once, only one gets it back.
    {"redeem_transfer", "DELETE FROM transfer_codes WHERE code = $1 RETURNING answer"},
  };
}

// Text parameters travel as C strings in the database encoding (UTF-8).
bool Storable(std::string_view text) {
  return text.find('\0') == std::string_view::npos && IsWellFormedUtf8(text);
}

void Migrate(PgConnection& connection) {
  connection.Execute("BEGIN");
  try {
    connection.Execute(kMigrationLock);
    connection.Execute("SET LOCAL client_min_messages = warning");  // no notice that the table exists
    connection.Execute("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    const std::int64_t version = connection.Query("SELECT COALESCE(MAX(version), 0) FROM schema_version").Int(0, 0);
    const auto known = static_cast<std::int64_t>(std::size(kMigrations));
    if (version > known)
      throw std::runtime_error("database schema version " + std::to_string(version) + " is newer than this server");
    for (std::int64_t next = version; next < known; ++next) kMigrations[next](connection);
    connection.Execute("DELETE FROM schema_version");
    connection.Execute("INSERT INTO schema_version (version) VALUES (" + std::to_string(known) + ")");
    connection.Execute("COMMIT");
  } catch (...) {
    connection.Execute("ROLLBACK");
    throw;
  }
}

}  // namespace

std::string PostgresApiStore::RankShardSql(const std::string& user, const std::string& tier) {
  return "CASE WHEN " + tier + " >= 3 THEN " + user + " % 16 ELSE 0 END";
}

PostgresApiStore::PostgresApiStore(const std::string& uri, std::size_t connections)
    : pool(
          [uri] {
            auto connection = std::make_unique<PgConnection>(uri);
            connection->Prepare(kStatements());
            return connection;
          },
          connections) {
  PgConnection schema(uri);
  Migrate(schema);
  pool.Acquire();  // fails here, not at the first request, when the statements do not fit the schema
}

void PostgresApiStore::Ping() { pool.Acquire()->Query("SELECT 1"); }

ApiStore::NewUser PostgresApiStore::CreateUser() {
  const auto row = pool.Acquire()->Run("create_user", {});
  return {static_cast<std::int32_t>(row.Int(0, 0)), row.Text(0, 1)};
}

bool PostgresApiStore::NameAvailable(std::string_view name) {
  if (!IsAcceptableUserName(name)) return false;
  return pool.Acquire()->Run("name_taken", {UserNameKey(name)}).Rows() == 0;
}

ApiStore::SetNameResult PostgresApiStore::SetName(std::int64_t id, std::string_view name) {
  if (!IsAcceptableUserName(name)) return SetNameResult::NotAvailable;
  try {
    const auto result = pool.Acquire()->Run("set_name", {id, name, UserNameKey(name)});
    return result.Affected() == 0 ? SetNameResult::UnknownUser : SetNameResult::Stored;
  } catch (const PgError& error) {
    if (error.sqlState == kUniqueViolation) return SetNameResult::NotAvailable;
    throw;
  }
}

bool PostgresApiStore::SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) {
  try {
    pool.Acquire()->Run("submit_score", {userId, levelId, score});
    return true;
  } catch (const PgError& error) {
    if (error.sqlState == kForeignKeyViolation) return false;
    throw;
  }
}

std::optional<ApiStore::Best> PostgresApiStore::BestScore(std::int64_t levelId) {
  const auto row = pool.Acquire()->Run("best_score", {levelId});
  if (row.Rows() == 0) return std::nullopt;
  return Best{row.Text(0, 0), row.Int(0, 1)};
}

std::int64_t PostgresApiStore::Position(std::int64_t levelId, std::int64_t userId) {
  const auto row = pool.Acquire()->Run("position", {levelId, userId});
  return row.Rows() == 0 ? 0 : row.Int(0, 0);
}

std::optional<ApiStore::Best> PostgresApiStore::BestVerifiedScore(std::int64_t levelId) {
  const auto row = pool.Acquire()->Run("best_verified_score", {levelId});
  if (row.Rows() == 0) return std::nullopt;
  return Best{row.Text(0, 0), row.Int(0, 1)};
}

std::int64_t PostgresApiStore::VerifiedPosition(std::int64_t levelId, std::int64_t userId) {
  const auto row = pool.Acquire()->Run("verified_position", {levelId, userId});
  return row.Rows() == 0 ? 0 : row.Int(0, 0);
}

std::optional<std::string> PostgresApiStore::BindReplayKey(std::int64_t userId, std::string_view keyHash) {
  try {
    auto connection = pool.Acquire();
    // A key bound by another server at the same moment is not in this statement's snapshot:
    // the next statement sees it.
    for (int attempt = 0; attempt < 2; ++attempt)
      if (const auto row = connection->Run("bind_replay_key", {userId, keyHash}); row.Rows() > 0) return row.Text(0, 0);
    throw std::runtime_error("replay key neither bound nor stored");
  } catch (const PgError& error) {
    if (error.sqlState == kForeignKeyViolation) return std::nullopt;
    throw;
  }
}

std::int64_t PostgresApiStore::AddReplay(const NewReplay& replay) {
  const auto row = pool.Acquire()->Run(
      "add_replay", {replay.userId, replay.levelId, replay.score, PgParam::Binary(replay.bytes)});
  return row.Int(0, 0);
}

std::optional<ApiStore::StoredReplay> PostgresApiStore::FindReplay(std::int64_t replayId) {
  const auto row = pool.Acquire()->Run("find_replay", {replayId}, true);
  if (row.Rows() == 0) return std::nullopt;
  return StoredReplay{row.Int(0, 0), row.Int(0, 1), row.Int(0, 2), ReplayStateFromName(row.Text(0, 3)),
                      row.Text(0, 4), static_cast<int>(row.Int(0, 5)), row.Bytes(0, 6)};
}

std::optional<ApiStore::Record> PostgresApiStore::RecordReplay(std::int64_t levelId, bool verifiedOnly) {
  const auto row = pool.Acquire()->Run(verifiedOnly ? "verified_record_replay" : "record_replay", {levelId});
  if (row.Rows() == 0) return std::nullopt;
  return Record{row.Text(0, 0), row.Int(0, 1), row.Int(0, 2)};
}

std::optional<ApiStore::VerifyJob> PostgresApiStore::TakeVerifyJob(std::chrono::milliseconds lease) {
  auto connection = pool.Acquire();
  const std::int64_t attempts = kMaxVerifyAttempts;
  connection->Run("expire_verify_jobs", {attempts});
  const auto row = connection->Run("take_verify_job", {attempts, static_cast<std::int64_t>(lease.count())}, true);
  if (row.Rows() == 0) return std::nullopt;
  return VerifyJob{row.Int(0, 0), row.Int(0, 1), row.Int(0, 2), static_cast<int>(row.Int(0, 3)), row.Bytes(0, 4)};
}

bool PostgresApiStore::FinishVerifyJob(const VerifyJob& job, ReplayState verdict, std::string_view reason) {
  if (!Storable(reason)) throw std::invalid_argument("a reason must be UTF-8 text without NUL");
  const auto row = pool.Acquire()->Run(
      "finish_verify_job", {job.replayId, std::int64_t{job.attempt}, ReplayStateName(verdict), reason});
  return row.Rows() > 0;
}

void PostgresApiStore::RetryVerifyJob(const VerifyJob& job, std::string_view reason) {
  const std::string kept = RetryReason(job, reason);
  if (!Storable(kept)) throw std::invalid_argument("a reason must be UTF-8 text without NUL");
  pool.Acquire()->Run("retry_verify_job",
                      {job.replayId, std::int64_t{job.attempt}, kept, std::int64_t{kMaxVerifyAttempts}});
}

void PostgresApiStore::AddPromoCode(std::string_view code, std::int64_t coins) {
  if (!Storable(code)) throw std::invalid_argument("a code must be UTF-8 text without NUL");
  pool.Acquire()->Run("add_promo", {code, coins});
}

std::optional<std::int64_t> PostgresApiStore::RedeemPromoCode(std::string_view code, std::int64_t userId) {
  if (!Storable(code)) return std::nullopt;
  const auto row = pool.Acquire()->Run("redeem_promo", {code, userId});
  if (row.Rows() == 0) return std::nullopt;
  return row.Bool(0, 1) ? row.Int(0, 0) : 0;
}

void PostgresApiStore::AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) {
  if (!Storable(code)) throw std::invalid_argument("a code must be UTF-8 text without NUL");
  pool.Acquire()->Run("add_transfer", {code, PgParam::Binary(answer)});
}

std::optional<std::vector<std::uint8_t>> PostgresApiStore::RedeemTransferCode(std::string_view code) {
  if (!Storable(code)) return std::nullopt;
  const auto row = pool.Acquire()->Run("redeem_transfer", {code}, true);
  if (row.Rows() == 0) return std::nullopt;
  return row.Bytes(0, 0);
}

}  // namespace apiserver

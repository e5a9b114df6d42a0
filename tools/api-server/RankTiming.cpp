// Times best score and rank queries on a level filled with many generated scores:
//   api-server-rank-timing --db STORE [--scores N] [--samples K]
// STORE must be new and empty (a SQLite file that does not exist yet, or an empty
// PostgreSQL database); the tool fills it, so never point it at a live store.

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/api-server/ApiStore.h"
#include "tools/api-server/PostgresApiStore.h"
#include "tools/api-server/RankBuckets.h"

namespace {

// The fill statements write this level as a literal 1, so both must change together.
constexpr std::int64_t kLevel = 1;

// The score the fill statements give a user: (user * 7919) % 1000003.
std::int64_t GeneratedScore(std::int64_t user) { return (user * 7919) % 1000003; }

bool IsPostgres(const std::string& store) { return store.rfind("postgres", 0) == 0; }

// Users 1..count, each with one score on kLevel, spread without order over about a million values.
void FillSqlite(const std::string& file, std::int64_t count) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + file);
  const std::string n = std::to_string(count);
  // The recursive query counts from 1 to n. Users go in before the scores that refer to them, and
  // the schema's insert trigger fills rank_counts along the way. One transaction spares a commit
  // per row.
  const std::string sql =
      "BEGIN;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ")"
      " INSERT INTO users (id, name, name_key) SELECT i, 'Aerowisp' || i, 'aerowisp' || i FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ")"
      " INSERT INTO highscores (userid, levelid, score) SELECT i, 1, (i * 7919) % 1000003 FROM n;"
      "COMMIT; ANALYZE;";
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message stays null on success, and a std::string must not be built from null; the copy
  // also outlives sqlite3_free.
  const std::string reason = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (result != SQLITE_OK) throw std::runtime_error("filling failed: " + reason);
}

void FillPostgres(const std::string& uri, std::int64_t count) {
  // A failed connection is not tested here: PQexec then yields no good result, and the error below
  // carries the connection's message.
  PGconn* connection = PQconnectdb(uri.c_str());
  const std::string n = std::to_string(count);
  const std::string bits = std::to_string(apiserver::kRankTierBits);
  const std::string shard = apiserver::PostgresApiStore::RankShardSql("userid", "tier");
  // Sent as one string, the statements form a single transaction, so a failure also undoes the
  // disabling of the trigger. The summed counts must use the same buckets and shards as the
  // trigger, or later score changes would adjust other rows. The cast to bigint matters from user
  // 271182 on, where i * 7919 no longer fits 32 bits.
  const std::string sql =
      "INSERT INTO users (id, name, name_key) SELECT i, 'Aerowisp' || i, 'aerowisp' || i"
      " FROM generate_series(1, " + n + ") AS i;"
      "SELECT setval('user_ids', " + n + ");"
      // Row by row the counting trigger would take minutes; the counts are summed once instead.
      "ALTER TABLE highscores DISABLE TRIGGER highscores_counted;"
      "INSERT INTO highscores (userid, levelid, score) SELECT i, 1, (i::bigint * 7919) % 1000003"
      " FROM generate_series(1, " + n + ") AS i;"
      "INSERT INTO rank_counts (levelid, tier, bucket, shard, users)"
      " SELECT levelid, tier, score >> (" + bits + " * tier), " + shard + ", COUNT(*)"
      " FROM highscores, generate_series(0, " + std::to_string(apiserver::kRankTiers - 1) +
      ") AS tier GROUP BY levelid, tier, score >> (" + bits + " * tier), " + shard + ";"
      "ALTER TABLE highscores ENABLE TRIGGER highscores_counted;"
      "ANALYZE highscores; ANALYZE rank_counts;";
  // PQexec stops at the first failing statement and returns only the last result, so one status
  // check covers them all.
  PGresult* result = PQexec(connection, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
  // Copied now because PQfinish frees the connection's message.
  const std::string reason = PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
  if (!ok) throw std::runtime_error("filling failed: " + reason);
}

// Runs the queries one after another and keeps every time, the slow first ones included. Needs at
// least one sample, since the percentiles and the maximum read from the sorted list.
template <class Query>
void Report(const char* what, int samples, Query query) {
  std::vector<double> milliseconds;
  for (int i = 0; i < samples; ++i) {
    const auto start = std::chrono::steady_clock::now();
    query(i);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  // Rounds the index down: of 200 samples, the median is element 99 and p99 element 197 (0.99 *
  // 199 = 197.01).
  const auto at = [&](double share) { return milliseconds[static_cast<std::size_t>(share * (samples - 1))]; };
  std::printf("%-34s median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, at(0.5), at(0.99), milliseconds.back());
}

int Run(const std::string& store, std::int64_t count, int samples) {
  {
    // The block lets go of this store before the fill writes through a connection of its own.
    const auto schema = apiserver::OpenApiStore(store);  // creates the tables
    if (schema->BestScore(kLevel)) throw std::runtime_error("the store is not empty");
  }
  const auto fillStart = std::chrono::steady_clock::now();
  IsPostgres(store) ? FillPostgres(store, count) : FillSqlite(store, count);
  std::printf("%lld scores on level %lld filled in %.1f s\n", static_cast<long long>(count),
              static_cast<long long>(kLevel),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count());

  const auto api = apiserver::OpenApiStore(store);
  // The fixed seed makes runs with the same count ask for the same users, so their times can be
  // compared.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> anyUser(1, count);
  // The user with the lowest score counts every other score: the slowest rank.
  std::int64_t lowest = 1;
  // Recomputes the scores instead of asking the store. User 127 is the first to wrap: 1005713 %
  // 1000003 = 5710. Beyond 1000003 users the scores repeat, and the strict comparisons keep the
  // first user of a tie.
  std::int64_t top = 1;
  for (std::int64_t user = 1; user <= count; ++user) {
    if (GeneratedScore(user) < GeneratedScore(lowest)) lowest = user;
    if (GeneratedScore(user) > GeneratedScore(top)) top = user;
  }
  Report("besthighscore", samples, [&](int) { api->BestScore(kLevel); });
  Report("getcurrentposition, random user", samples, [&](int) { api->Position(kLevel, anyUser(random)); });
  Report("getcurrentposition, top user", samples, [&](int) { api->Position(kLevel, top); });
  Report("getcurrentposition, lowest user", samples, [&](int) { api->Position(kLevel, lowest); });
  // Also a check on the counts: up to 1000003 users all scores differ, so this rank equals the
  // number of scores.
  std::printf("rank of the lowest user: %lld\n", static_cast<long long>(api->Position(kLevel, lowest)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string store;
  std::int64_t count = 1000000;
  int samples = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--db") store = argv[i + 1];
    else if (option == "--scores") count = std::stoll(argv[i + 1]);
    else if (option == "--samples") samples = std::stoi(argv[i + 1]);
  }
  // The user distribution needs a count of at least 1 and Report at least one sample. Wrong usage
  // ends with status 2, a failed run with 1.
  if (store.empty() || count < 1 || samples < 1) {
    std::fprintf(stderr, "usage: api-server-rank-timing --db NEW_STORE [--scores N] [--samples K]\n");
    return 2;
  }
  try {
    return Run(store, count, samples);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "api-server-rank-timing: %s\n", error.what());
    return 1;
  }
}

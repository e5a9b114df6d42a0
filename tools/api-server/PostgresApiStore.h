#pragma once
// The store in a PostgreSQL database that several servers share: every
// guarantee (unique ids and names, one use per code) rests on the database's
// constraints and transactions, none on the server process.

#include "tools/api-server/ApiStore.h"
#include "tools/api-server/PgConnection.h"

namespace apiserver {

class PostgresApiStore final : public ApiStore {
 public:
  // A libpq connection URI; creates or migrates the schema. Throws std::runtime_error.
  // Many connections let PostgreSQL flush many commits at once.
  explicit PostgresApiStore(const std::string& uri, std::size_t connections = 32);

  // Every score of a level touches the same few upper-tier rank counts, and a row stays locked
  // until its transaction's commit is on disk: with one row per bucket, one score of a level
  // would commit per flush. From tier 3 up (buckets 262144 scores wide) each user's count
  // changes go to one of 16 rows per bucket, so that many commit together; a rank sums over
  // all of them. The narrow lower tiers, where ranks read most rows, stay whole.
  // The shard, in SQL, of the user `user` in the bucket of tier `tier`.
  static std::string RankShardSql(const std::string& user, const std::string& tier);

  void Ping() override;
  NewUser CreateUser() override;
  bool NameAvailable(std::string_view name) override;
  SetNameResult SetName(std::int64_t id, std::string_view name) override;
  bool SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) override;
  std::optional<Best> BestScore(std::int64_t levelId) override;
  std::int64_t Position(std::int64_t levelId, std::int64_t userId) override;
  std::optional<Best> BestVerifiedScore(std::int64_t levelId) override;
  std::int64_t VerifiedPosition(std::int64_t levelId, std::int64_t userId) override;
  std::optional<std::string> BindReplayKey(std::int64_t userId, std::string_view keyHash) override;
  std::int64_t AddReplay(const NewReplay& replay) override;
  std::optional<StoredReplay> FindReplay(std::int64_t replayId) override;
  std::optional<Record> RecordReplay(std::int64_t levelId, bool verifiedOnly) override;
  std::optional<VerifyJob> TakeVerifyJob(std::chrono::milliseconds lease) override;
  bool FinishVerifyJob(const VerifyJob& job, ReplayState verdict, std::string_view reason) override;
  void RetryVerifyJob(const VerifyJob& job, std::string_view reason) override;
  void AddPromoCode(std::string_view code, std::int64_t coins) override;
  std::optional<std::int64_t> RedeemPromoCode(std::string_view code, std::int64_t userId) override;
  void AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) override;
  std::optional<std::vector<std::uint8_t>> RedeemTransferCode(std::string_view code) override;

 private:
  PgPool pool;
};

}  // namespace apiserver

#pragma once
// What the server keeps: users and names, best scores per user and level,
// promotion codes and their uses, transfer codes, and the replays that back
// scores with the queue of their verification. Two implementations: SQLite
// for one machine, PostgreSQL for several servers sharing one database. Every
// operation is safe from several threads and, where it writes more than one
// row, one transaction; nothing a second server would need stays in memory.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace apiserver {

class ApiStore {
 public:
  virtual ~ApiStore() = default;

  // Asks the database a trivial question; throws std::runtime_error naming the fault when it
  // does not answer.
  virtual void Ping() = 0;

  struct NewUser {
    std::int32_t id;
    std::string name;
  };
  // A new id with the default name "Aerowisp" + id.
  virtual NewUser CreateUser() = 0;

  // Acceptable by the name rule and not held by anybody (compared by UserNameKey).
  virtual bool NameAvailable(std::string_view name) = 0;
  enum class SetNameResult { Stored, UnknownUser, NotAvailable };
  // A user may set the name it already holds again.
  virtual SetNameResult SetName(std::int64_t id, std::string_view name) = 0;

  // Keeps the higher of the stored and the given score; false for an unknown user.
  virtual bool SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) = 0;
  struct Best {
    std::string name;
    std::int64_t score;
  };
  // The level's top score (ties: the lower user id); nothing when the level has none.
  virtual std::optional<Best> BestScore(std::int64_t levelId) = 0;
  // 1 + the number of users with a higher score on the level; 0 without a score.
  virtual std::int64_t Position(std::int64_t levelId, std::int64_t userId) = 0;
  // The same over verified scores only: a user's best score whose replay reproduced it.
  virtual std::optional<Best> BestVerifiedScore(std::int64_t levelId) = 0;
  virtual std::int64_t VerifiedPosition(std::int64_t levelId, std::int64_t userId) = 0;

  // The replay key's hash bound to the user: the given one when the user had none, else the
  // one bound before. Nothing for an unknown user. A key stays bound once it is.
  virtual std::optional<std::string> BindReplayKey(std::int64_t userId, std::string_view keyHash) = 0;
  struct NewReplay {
    std::int64_t userId;
    std::int64_t levelId;
    std::int64_t score;  // what the replay claims
    std::vector<std::uint8_t> bytes;  // the record file
  };
  // Stores the replay, queued for verification, and keeps its score as the user's score on
  // the level as SubmitScore does (unverified until its job passes); the replay's id. The user
  // must exist (BindReplayKey first).
  virtual std::int64_t AddReplay(const NewReplay& replay) = 0;

  enum class ReplayState { Queued, Verified, Rejected, UnknownBuild, Failed };
  struct StoredReplay {
    std::int64_t userId;
    std::int64_t levelId;
    std::int64_t score;
    ReplayState state;
    std::string reason;  // why it is not verified; while queued, why its last attempt failed
    int attempts;
    std::vector<std::uint8_t> bytes;
  };
  virtual std::optional<StoredReplay> FindReplay(std::int64_t replayId) = 0;
  struct Record {
    std::string name;
    std::int64_t score;
    std::int64_t replayId;
  };
  // The level's top score (as BestScore, or BestVerifiedScore when `verifiedOnly`) when a
  // verified replay of that very score backs it.
  virtual std::optional<Record> RecordReplay(std::int64_t levelId, bool verifiedOnly) = 0;

  // A job taken is leased: no other worker gets it until the lease runs out, so a worker that
  // dies mid-job leaves it to the next. Each take counts an attempt; a job whose lease ran
  // out after its last attempt is failed instead of taken.
  static constexpr int kMaxVerifyAttempts = 3;
  struct VerifyJob {
    std::int64_t replayId;
    std::int64_t levelId;
    std::int64_t score;
    int attempt;  // 1 for the first take; a finish must name it, so a stale worker changes nothing
    std::vector<std::uint8_t> bytes;
  };
  // The oldest queued job nobody holds, leased for `lease`; nothing when there is none.
  virtual std::optional<VerifyJob> TakeVerifyJob(std::chrono::milliseconds lease) = 0;
  // The job's verdict (not Queued); Verified makes its score count as verified. False when the
  // job's lease went to another take meanwhile, and nothing changed.
  virtual bool FinishVerifyJob(const VerifyJob& job, ReplayState verdict, std::string_view reason) = 0;
  // Gives the job back to the queue at once (failed after its last attempt).
  virtual void RetryVerifyJob(const VerifyJob& job, std::string_view reason) = 0;

  // A player's coins are a 32-bit number: codes far below it cannot wrap them.
  static constexpr std::int64_t kMaxPromoCoins = 1'000'000;
  virtual void AddPromoCode(std::string_view code, std::int64_t coins) = 0;  // replaces an existing code's coins
  // Nothing for an unknown code; 0 when this user used it before; else its coins.
  virtual std::optional<std::int64_t> RedeemPromoCode(std::string_view code, std::int64_t userId) = 0;

  virtual void AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) = 0;
  // The stored answer, once: the code is used up by the redemption that returns it.
  virtual std::optional<std::vector<std::uint8_t>> RedeemTransferCode(std::string_view code) = 0;
};

// "postgresql://..." or "postgres://..." (a libpq connection URI) opens PostgreSQL;
// anything else is a SQLite file (":memory:" for a throwaway one). Creates or
// migrates the schema; throws std::runtime_error when the store cannot be used.
std::unique_ptr<ApiStore> OpenApiStore(const std::string& location);

// "queued", "verified", "rejected", "unknown-build", "failed": the state's name in the stores.
std::string_view ReplayStateName(ApiStore::ReplayState state);
ApiStore::ReplayState ReplayStateFromName(std::string_view name);  // throws std::runtime_error
// What a job given back keeps as its reason: the fault, named as final after the last attempt.
std::string RetryReason(const ApiStore::VerifyJob& job, std::string_view fault);

}  // namespace apiserver

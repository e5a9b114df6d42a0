#pragma once
// The store in one SQLite file, for one machine. Writes go through one
// writer thread that commits them in batches; reads run on a pool of
// connections of their own, so in write-ahead-log mode a read never waits for
// a write, and a thread of its own keeps the log short. A ":memory:" store
// has one connection only, so there the reads queue with the writes.

#include <memory>

#include "tools/api-server/ApiStore.h"
#include "tools/api-server/LeasePool.h"
#include "tools/api-server/SqliteCheckpointer.h"
#include "tools/api-server/SqliteConnection.h"
#include "tools/api-server/SqliteWriteQueue.h"

namespace apiserver {

class SqliteApiStore final : public ApiStore {
 public:
  // Opens or creates the database file (":memory:" for a throwaway one); throws std::runtime_error.
  explicit SqliteApiStore(const std::string& path, std::size_t readers = 8);
  SqliteApiStore(const SqliteApiStore&) = delete;
  SqliteApiStore& operator=(const SqliteApiStore&) = delete;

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
  // Writes the writer thread has taken and not yet answered.
  std::size_t WritesCommitting() { return writes->Committing(); }

 private:
  // Runs `work` on a reader connection, or with the writes where there is none.
  template <class Work>
  auto Read(Work work) {
    if (!readers) return writes->Run(std::move(work));
    auto reader = readers->Acquire();
    return work(*reader);
  }

  std::unique_ptr<SqliteWriteQueue> writes;
  std::unique_ptr<SqliteCheckpointer> checkpoints;  // none for ":memory:"
  std::unique_ptr<LeasePool<SqliteConnection>> readers;  // none for ":memory:"
};

}  // namespace apiserver

#pragma once
// The store in one SQLite file, for one machine: one connection behind a
// mutex, write-ahead log so a killed server loses no committed write.

#include <memory>
#include <mutex>

#include "tools/api-server/ApiStore.h"

struct sqlite3;

namespace apiserver {
class SqliteStatement;
}

namespace apiserver {

class SqliteApiStore final : public ApiStore {
 public:
  // Opens or creates the database file (":memory:" for a throwaway one); throws std::runtime_error.
  explicit SqliteApiStore(const std::string& path);
  ~SqliteApiStore() override;
  SqliteApiStore(const SqliteApiStore&) = delete;
  SqliteApiStore& operator=(const SqliteApiStore&) = delete;

  NewUser CreateUser() override;
  bool NameAvailable(std::string_view name) override;
  SetNameResult SetName(std::int64_t id, std::string_view name) override;
  bool SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score) override;
  std::optional<Best> BestScore(std::int64_t levelId) override;
  std::int64_t Position(std::int64_t levelId, std::int64_t userId) override;
  void AddPromoCode(std::string_view code, std::int64_t coins) override;
  std::optional<std::int64_t> RedeemPromoCode(std::string_view code, std::int64_t userId) override;
  void AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer) override;
  std::optional<std::vector<std::uint8_t>> RedeemTransferCode(std::string_view code) override;

 private:
  class Transaction;
  void Execute(std::string_view sql);
  void Migrate();

  std::mutex mutex;
  sqlite3* db = nullptr;
  // The rank sum is long enough that preparing it costs more than running it.
  std::unique_ptr<SqliteStatement> usersAbove;
};

}  // namespace apiserver

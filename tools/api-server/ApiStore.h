#pragma once
// The server's SQLite storage: users and names, best scores per user and
// level, promotion codes and their uses, transfer codes. Safe to call from
// several server threads; each operation is one transaction.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace apiserver {

class ApiStore {
 public:
  // Opens or creates the database file (":memory:" for a throwaway one); throws std::runtime_error.
  explicit ApiStore(const std::string& path);
  ~ApiStore();
  ApiStore(const ApiStore&) = delete;
  ApiStore& operator=(const ApiStore&) = delete;

  struct NewUser {
    std::int32_t id;
    std::string name;
  };
  // A new id with the default name "Aerowisp" + id.
  NewUser CreateUser();
  bool UserExists(std::int64_t id);

  // Acceptable by the name rule and not held by anybody (case-insensitive).
  bool NameAvailable(std::string_view name);
  enum class SetNameResult { Stored, UnknownUser, NotAvailable };
  // A user may set the name it already holds again.
  SetNameResult SetName(std::int64_t id, std::string_view name);

  // Keeps the higher of the stored and the given score; false for an unknown user.
  bool SubmitScore(std::int64_t userId, std::int64_t levelId, std::int64_t score);
  struct Best {
    std::string name;
    std::int64_t score;
  };
  // The level's top score (ties: the lower user id); nothing when the level has none.
  std::optional<Best> BestScore(std::int64_t levelId);
  // 1 + the number of users with a higher score on the level; 0 without a score.
  std::int64_t Position(std::int64_t levelId, std::int64_t userId);

  void AddPromoCode(std::string_view code, std::int64_t coins);  // replaces an existing code's coins
  // Nothing for an unknown code; 0 when this user used it before; else its coins.
  std::optional<std::int64_t> RedeemPromoCode(std::string_view code, std::int64_t userId);

  void AddTransferCode(std::string_view code, const std::vector<std::uint8_t>& answer);
  std::optional<std::vector<std::uint8_t>> TransferAnswer(std::string_view code);

 private:
  class Transaction;
  void Execute(std::string_view sql);

  std::mutex mutex;
  sqlite3* db = nullptr;
};

}  // namespace apiserver

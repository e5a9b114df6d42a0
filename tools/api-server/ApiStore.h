#pragma once
// What the server keeps: users and names, best scores per user and level,
// promotion codes and their uses, transfer codes. Two implementations: SQLite
// for one machine, PostgreSQL for several servers sharing one database. Every
// operation is safe from several threads and, where it writes more than one
// row, one transaction; nothing a second server would need stays in memory.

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

}  // namespace apiserver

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
  explicit PostgresApiStore(const std::string& uri, std::size_t connections = 8);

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
  PgPool pool;
};

}  // namespace apiserver

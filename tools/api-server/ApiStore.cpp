/*
 * Picks the database behind the ApiStore interface from the form of its location. Beside that
 * stand helpers for the verification queue: one table that maps replay states to names and back,
 * and the wording of a retried job's reason.
 */
#include "tools/api-server/ApiStore.h"

#include "tools/api-server/PostgresApiStore.h"
#include "tools/api-server/SqliteApiStore.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace apiserver {

std::unique_ptr<ApiStore> OpenApiStore(const std::string& location) {
  if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresApiStore>(location);
  return std::make_unique<SqliteApiStore>(location);
}

namespace {

using State = ApiStore::ReplayState;
// A new ReplayState needs a row here and a larger array size; without one, ReplayStateName throws
// for it.
constexpr std::array<std::pair<State, std::string_view>, 5> kStateNames{{{State::Queued, "queued"},
                                                                         {State::Verified, "verified"},
                                                                         {State::Rejected, "rejected"},
                                                                         {State::UnknownBuild, "unknown-build"},
                                                                         {State::Failed, "failed"}}};

}  // namespace

std::string_view ReplayStateName(ApiStore::ReplayState state) {
  for (const auto& [known, name] : kStateNames)
    if (known == state) return name;
  throw std::logic_error("replay state without a name");
}

ApiStore::ReplayState ReplayStateFromName(std::string_view name) {
  for (const auto& [state, known] : kStateNames)
    if (known == name) return state;
  // A runtime_error, unlike the logic_error above, because the name comes from stored data and not
  // from the program.
  throw std::runtime_error("unknown replay state in the store: " + std::string(name));
}

std::string RetryReason(const ApiStore::VerifyJob& job, std::string_view fault) {
  // With a limit of 3, attempts 1 and 2 keep the bare fault, and attempt 3 gives "no verdict after
  // 3 attempts: " and the fault.
  if (job.attempt < ApiStore::kMaxVerifyAttempts) return std::string(fault);
  return "no verdict after " + std::to_string(job.attempt) + " attempts: " + std::string(fault);
}

}  // namespace apiserver

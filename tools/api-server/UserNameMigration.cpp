/*
 * Walks the rows once, recomputing each key and remembering those already held, so input order
 * decides who keeps a contested name.
 */
#include "tools/api-server/UserNameMigration.h"

#include <unordered_set>

#include "tools/api-server/UserNameRule.h"

namespace apiserver {

std::vector<StoredUserName> RekeyedUserNames(const std::vector<StoredUserName>& byId) {
  std::vector<StoredUserName> changed;
  std::unordered_set<std::string> held;
  for (const StoredUserName& row : byId) {
    const std::string defaultName = "Aerowisp" + std::to_string(row.id);
    StoredUserName now{row.id, row.name, UserNameKey(row.name)};
    if (row.name != defaultName && (!IsAcceptableUserName(row.name) || held.contains(now.key)))
      now = {row.id, defaultName, UserNameKey(defaultName)};
    // Unchanged rows claim their key as well, so a later chosen name cannot share it.
    held.insert(now.key);
    if (now != row) changed.push_back(now);
  }
  return changed;
}

}  // namespace apiserver

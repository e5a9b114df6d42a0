#pragma once
// Stored names brought under today's name rule, the same way in every store.

#include <cstdint>
#include <string>
#include <vector>

namespace apiserver {

struct StoredUserName {
  std::int64_t id;
  std::string name;
  std::string key;  // as stored: the key of an older rule
  bool operator==(const StoredUserName&) const = default;
};

// The rows, given in id order, whose name or key changes: each name gets today's key; a name
// today's rule refuses (an invisible character, say), or whose key an earlier holder already
// has, falls back to the default name "Aerowisp" + id. Default names stay as they are.
std::vector<StoredUserName> RekeyedUserNames(const std::vector<StoredUserName>& byId);

}  // namespace apiserver

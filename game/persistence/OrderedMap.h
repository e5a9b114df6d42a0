#pragma once
// A map that enumerates in insertion order and counts every change in Version,
// the shape the savegame's per-level maps have in the stream.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TavrelGames::Aerowisp::Data {

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // Adds the entry, or overwrites the value of an existing key in place; both raise Version.
  void Set(const K& key, const V& value) {
    if (auto found = index.find(key); found != index.end()) {
      entries[found->second].second = value;
    } else {
      index.emplace(key, entries.size());
      entries.emplace_back(key, value);
    }
    ++version;
  }

  // Adds an entry read from a stream without counting it; false when the key is already there.
  bool Restore(const K& key, const V& value) {
    if (!index.emplace(key, entries.size()).second) return false;
    entries.emplace_back(key, value);
    return true;
  }

  void Reserve(std::size_t count) {
    entries.reserve(count);
    index.reserve(count);
  }

  // The value of the key, or nullptr when there is no entry.
  const V* Find(const K& key) const {
    auto found = index.find(key);
    return found == index.end() ? nullptr : &entries[found->second].second;
  }
  bool Contains(const K& key) const { return index.count(key) != 0; }

  std::size_t Size() const { return entries.size(); }
  bool Empty() const { return entries.empty(); }
  const std::vector<Entry>& Entries() const { return entries; }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

  // The modification counter; wraps like the 32-bit counter it mirrors.
  int32_t Version() const { return version; }
  void SetVersion(int32_t value) { version = value; }

  bool operator==(const OrderedMap& other) const { return entries == other.entries && version == other.version; }

 private:
  std::vector<Entry> entries;
  std::unordered_map<K, std::size_t> index;
  int32_t version = 0;
};

}  // namespace TavrelGames::Aerowisp::Data

#pragma once
// A map that enumerates in insertion order and counts every change in Version,
// the shape the savegame's per-level maps have in the stream. Keys are integers;
// the index is a flat open-addressing table, so adding an entry allocates nothing
// beyond the occasional growth.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace TavrelGames::Aerowisp::Data {

template <class K, class V>
class OrderedMap {
  static_assert(std::is_integral_v<K>);

 public:
  using Entry = std::pair<K, V>;

  // Adds the entry, or overwrites the value of an existing key in place; both raise Version.
  void Set(const K& key, const V& value) {
    if (V* found = Lookup(key)) {
      *found = value;
    } else {
      Append(key, value);
    }
    ++version;
  }

  // Adds an entry read from a stream without counting it; false when the key is already there.
  bool Restore(const K& key, const V& value) {
    if (Lookup(key)) return false;
    Append(key, value);
    return true;
  }

  void Reserve(std::size_t count) {
    entries.reserve(count);
    if (count * 2 > slots.size()) Rehash(count * 2);
  }

  // The value of the key, or nullptr when there is no entry.
  const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Lookup(key); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }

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
  static std::size_t Hash(K key) { return std::size_t(uint64_t(key) * 0x9e3779b97f4a7c15ull >> 32); }

  V* Lookup(K key) {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      const uint32_t slot = slots[i];
      if (slot == 0) return nullptr;
      if (entries[slot - 1].first == key) return &entries[slot - 1].second;
    }
  }

  void Append(K key, const V& value) {
    entries.emplace_back(key, value);
    // Keep the table at most half full.
    if (entries.size() * 2 > slots.size()) Rehash(entries.size() * 2);
    else Place(entries.size() - 1);
  }

  void Rehash(std::size_t minimum) {
    std::size_t capacity = 16;
    while (capacity < minimum) capacity *= 2;
    slots.assign(capacity, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) Place(i);
  }

  void Place(std::size_t entry) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Hash(entries[entry].first) & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = uint32_t(entry + 1);
  }

  std::vector<Entry> entries;
  std::vector<uint32_t> slots;  // entry index + 1, 0 for an empty slot
  int32_t version = 0;
};

}  // namespace TavrelGames::Aerowisp::Data

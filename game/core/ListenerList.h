#pragma once
// Callbacks that run in the order they were added. A listener is known by its
// owner, so the owner can take it back out; taking out one that is not held
// changes nothing.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace TavrelGames::Utilities {

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  void Add(const void* owner, Callback callback) { entries_.push_back({owner, std::move(callback)}); }

  // Removes the most recently added listener of `owner`.
  void Remove(const void* owner) {
    auto it = std::find_if(entries_.rbegin(), entries_.rend(), [owner](const Entry& e) { return e.owner == owner; });
    if (it != entries_.rend()) entries_.erase(std::next(it).base());
  }

  // Runs a snapshot, so listeners may add or remove listeners while they run.
  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) entry.callback(args...);
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    const void* owner;
    Callback callback;
  };
  std::vector<Entry> entries_;
};

}  // namespace TavrelGames::Utilities

#pragma once
// Callbacks that run in the order they were added. A listener is known by its
// owner, so the owner can take it back out; taking out one that is not held
// changes nothing. When the owner is a scene object or component, the list holds
// its life token and drops the listener once the owner is destroyed, so a callback
// that captured `this` never runs after its owner, whether or not it was removed.
// Other owners (tests, plain objects) keep the listener until they remove it.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace TavrelGames::Utilities {

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  template <class Owner>
  void Add(const Owner* owner, Callback callback) {
    entries_.push_back({owner, LifeOf(owner), std::move(callback)});
  }

  // Removes the most recently added listener of `owner`.
  void Remove(const void* owner) {
    auto it = std::find_if(entries_.rbegin(), entries_.rend(), [owner](const Entry& e) { return e.owner == owner; });
    if (it != entries_.rend()) entries_.erase(std::next(it).base());
  }

  // Runs a snapshot, so listeners may add or remove listeners while they run; a
  // listener whose owner has gone is skipped, even one destroyed by an earlier call.
  void Invoke(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.OwnerGone(); });
    const auto snapshot = entries_;
    for (const auto& entry : snapshot)
      if (!entry.OwnerGone()) entry.callback(args...);
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  using Life = std::shared_ptr<engine::LifeToken>;  // retained for as long as the entry is held

  template <class Owner>
  static Life LifeOf(const Owner* owner) {
    if constexpr (requires { owner->lifeToken(); }) {
      engine::LifeToken* token = owner ? owner->lifeToken() : nullptr;
      if (!token) return nullptr;
      token->Retain();
      return Life(token, [](engine::LifeToken* t) { t->Release(); });
    } else {
      return nullptr;
    }
  }

  struct Entry {
    const void* owner;
    Life life;  // empty: an owner without a life token
    Callback callback;
    bool OwnerGone() const { return life && !life->alive(); }
  };
  std::vector<Entry> entries_;
};

}  // namespace TavrelGames::Utilities

#pragma once
// Delayed and repeating calls of registered operations, counted in scaled time.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/flow/TimedWorkOwner.h"

namespace engine {

class CallScheduler {
 public:
  void Schedule(TimedWorkOwner& target, std::string_view operation, double dueSeconds, float periodSeconds);
  void Cancel(const TimedWorkOwner& target);
  void Cancel(const TimedWorkOwner& target, std::string_view operation);
  bool IsPending(const TimedWorkOwner& target) const;
  bool IsPending(const TimedWorkOwner& target, std::string_view operation) const;

  // Runs every call that is due at `nowSeconds` (scaled engine time).
  void RunDue(double nowSeconds);
  // Moves every pending call by `seconds`, as the clock it counts by was moved (restarted).
  void ShiftTime(double seconds);

 private:
  struct Entry {
    Ref<TimedWorkOwner> target;
    const TimedWorkOwner* owner;  // the target's address, still known once the target is gone
    std::string operation;
    double dueSeconds;
    float periodSeconds;  // 0 for a one-off call
    uint64_t order;
    bool cancelled = false;
  };
  // The entry scheduled as `order`, or nullptr once it has left the list.
  Entry* Find(uint64_t order);
  const Entry* Find(uint64_t order) const;
  bool AnyPending(const TimedWorkOwner& target, std::string_view operation, bool anyOperation) const;

  std::vector<Entry> entries_;  // in schedule order, so an order is found by binary search
  // Each target's entries: a destroyed component cancels its own calls without a walk of
  // everyone's (a level unload destroys thousands of components in one frame).
  std::unordered_map<const TimedWorkOwner*, std::vector<uint64_t>> ordersByOwner_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine

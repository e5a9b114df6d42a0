#pragma once
// Delayed and repeating calls of registered operations, counted in scaled time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

class CallScheduler {
 public:
  void Schedule(Component& target, std::string_view operation, double dueSeconds, float periodSeconds);
  void Cancel(const Component& target);
  void Cancel(const Component& target, std::string_view operation);
  bool IsPending(const Component& target) const;
  bool IsPending(const Component& target, std::string_view operation) const;

  // Runs every call that is due at `nowSeconds` (scaled engine time).
  void RunDue(double nowSeconds);

 private:
  struct Entry {
    Ref<Component> target;
    std::string operation;
    double dueSeconds;
    float periodSeconds;  // 0 for a one-off call
    uint64_t order;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine

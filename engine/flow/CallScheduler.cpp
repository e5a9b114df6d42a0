#include "engine/flow/CallScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

void CallScheduler::Schedule(Component& target, std::string_view operation, double dueSeconds, float periodSeconds) {
  entries_.push_back({Ref<Component>(&target), std::string(operation), dueSeconds, periodSeconds, nextOrder_++});
}

void CallScheduler::Cancel(const Component& target) {
  for (auto& e : entries_)
    if (e.target.get() == &target) e.cancelled = true;
}

void CallScheduler::Cancel(const Component& target, std::string_view operation) {
  for (auto& e : entries_)
    if (e.target.get() == &target && e.operation == operation) e.cancelled = true;
}

bool CallScheduler::IsPending(const Component& target) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.target.get() == &target; });
}

bool CallScheduler::IsPending(const Component& target, std::string_view operation) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.target.get() == &target && e.operation == operation;
  });
}

void CallScheduler::RunDue(double nowSeconds) {
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
  if (entries_.empty()) return;
  // Due calls run in due order; calls scheduled while running wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].dueSeconds <= nowSeconds) due.push_back(i);
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    const Entry &x = entries_[a], &y = entries_[b];
    return x.dueSeconds != y.dueSeconds ? x.dueSeconds < y.dueSeconds : x.order < y.order;
  });
  std::vector<uint64_t> dueOrders;
  for (size_t i : due) dueOrders.push_back(entries_[i].order);
  for (uint64_t order : dueOrders) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [order](const Entry& e) { return e.order == order; });
    if (it == entries_.end() || it->cancelled) continue;
    Component* target = it->target.get();
    if (!target) {
      it->cancelled = true;
      continue;
    }
    const std::string operation = it->operation;
    if (it->periodSeconds > 0)
      it->dueSeconds += it->periodSeconds;
    else
      it->cancelled = true;
    const OperationInfo* op = target->typeInfo() ? target->typeInfo()->FindOperation(operation) : nullptr;
    if (!op) {
      Log::Error("No operation \"" + operation + "\" on \"" + target->gameObject().name() + "\" to call.");
      Cancel(*target, operation);
      continue;
    }
    op->call(*target);
  }
}

}  // namespace engine

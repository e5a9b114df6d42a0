/*
 * Keeps scheduled calls in a list sorted by a rising order number, with an index of those numbers
 * per owner, so that cancelling and asking look only at one owner's entries. Cancelling just marks
 * an entry; RunDue removes marked and orphaned entries at its start, before it runs anything. An
 * operation may therefore schedule or cancel calls from inside RunDue, which finds each due entry
 * again by its number.
 */
#include "engine/flow/CallScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void CallScheduler::Schedule(TimedWorkOwner& target, std::string_view operation, double dueSeconds, float periodSeconds) {
  const uint64_t order = nextOrder_++;
  entries_.push_back({Ref<TimedWorkOwner>(&target), &target, std::string(operation), dueSeconds, periodSeconds, order});
  ordersByOwner_[&target].push_back(order);
}

CallScheduler::Entry* CallScheduler::Find(uint64_t order) {
  // The as_const picks the const overload; without it this would call itself endlessly.
  return const_cast<Entry*>(std::as_const(*this).Find(order));
}

const CallScheduler::Entry* CallScheduler::Find(uint64_t order) const {
  // The search needs ascending numbers: Schedule appends rising ones, and the erase in RunDue
  // keeps the remaining entries in sequence.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                                   [](const Entry& e, uint64_t o) { return e.order < o; });
  return it != entries_.end() && it->order == order ? &*it : nullptr;
}

void CallScheduler::Cancel(const TimedWorkOwner& target) {
  const auto owned = ordersByOwner_.find(&target);
  if (owned == ordersByOwner_.end()) return;
  for (uint64_t order : owned->second)
    if (Entry* e = Find(order)) e->cancelled = true;
  ordersByOwner_.erase(owned);
}

void CallScheduler::Cancel(const TimedWorkOwner& target, std::string_view operation) {
  const auto owned = ordersByOwner_.find(&target);
  if (owned == ordersByOwner_.end()) return;
  // The target check passes over entries of a destroyed owner whose address this one now has.
  for (uint64_t order : owned->second)
    if (Entry* e = Find(order); e && e->target.get() == &target && e->operation == operation) e->cancelled = true;
}

bool CallScheduler::AnyPending(const TimedWorkOwner& target, std::string_view operation, bool anyOperation) const {
  const auto owned = ordersByOwner_.find(&target);
  if (owned == ordersByOwner_.end()) return false;
  return std::any_of(owned->second.begin(), owned->second.end(), [&](uint64_t order) {
    const Entry* e = Find(order);
    return e && !e->cancelled && e->target.get() == &target && (anyOperation || e->operation == operation);
  });
}

bool CallScheduler::IsPending(const TimedWorkOwner& target) const { return AnyPending(target, {}, true); }

bool CallScheduler::IsPending(const TimedWorkOwner& target, std::string_view operation) const {
  return AnyPending(target, operation, false);
}

void CallScheduler::RunDue(double nowSeconds) {
  std::erase_if(entries_, [this](const Entry& e) {
    if (!e.cancelled && e.target) return false;
    // Cancelling everything for an owner has already dropped its list, so finding none here is
    // normal.
    if (const auto owned = ordersByOwner_.find(e.owner); owned != ordersByOwner_.end()) {
      std::erase(owned->second, e.order);
      if (owned->second.empty()) ordersByOwner_.erase(owned);
    }
    return true;
  });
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
    Entry* e = Find(order);  // looked up again: a call may have scheduled more and moved the list
    if (!e || e->cancelled) continue;
    TimedWorkOwner* target = e->target.get();
    if (!target) {
      e->cancelled = true;
      continue;
    }
    // Copied because the call may schedule more and move the entry.
    const std::string operation = e->operation;
    // Settled before the call, as e may dangle after it. A late repeat catches up by one call per
    // RunDue: due at 1.0 with period 0.5, at time 2.2 it runs once and is next due at 1.5.
    if (e->periodSeconds > 0)
      e->dueSeconds += e->periodSeconds;
    else
      e->cancelled = true;
    if (!target->RunNamedOperation(operation)) {
      Log::Error("No operation \"" + operation + "\" on \"" + target->TimedWorkName() + "\" to call.");
      // Ends a repeating call too, so the error isn't logged again every period.
      Cancel(*target, operation);
    }
  }
}

void CallScheduler::ShiftTime(double seconds) {
  // When the clock goes back from 98 to 0, the shift is -98: a call due at 100 becomes due at 2,
  // still two seconds away.
  for (Entry& entry : entries_) entry.dueSeconds += seconds;
}

}  // namespace engine

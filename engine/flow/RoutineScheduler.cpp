/*
 * Drives coroutine sequences from launch to teardown. Start records the frame in states_ and in
 * its owner's list, then Resume runs it until it parks with a wait kind; the two per-frame passes
 * resume parked sequences whose moment has come. Ended sequences go through Retire, which destroys
 * the frame but leaves an entry with a null root, so pointers and indices hold while a pass runs.
 * Compact drops those entries after the pass.
 */
#include "engine/flow/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

double detail::ScaledNow() { return Time::TimeSinceStart(); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_)
    if (s->root) s->root.destroy();
}

detail::RoutineState* RoutineScheduler::Start(TimedWorkOwner& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return nullptr;
  auto state = std::make_unique<detail::RoutineState>();
  state->owner = &owner;
  state->root = handle;
  state->leaf = handle;
  handle.promise().state = state.get();
  detail::RoutineState* raw = state.get();
  states_.push_back(std::move(state));
  owner.routines_.push_back(raw);
  Resume(raw);
  // A null root means the sequence ended in its first run; raw is still readable because Retire
  // keeps the entry.
  return raw->root ? raw : nullptr;
}

void RoutineScheduler::Resume(detail::RoutineState* s) {
  s->wait = detail::WaitKind::None;
  s->running = true;
  // During a nested await the leaf is the child's frame, and the child's end hands control back to
  // its parent.
  s->leaf.resume();
  s->running = false;
  if (s->finished || s->cancelled) Retire(s);
}

void RoutineScheduler::Retire(detail::RoutineState* s) {
  if (s->error) {
    try {
      std::rethrow_exception(s->error);
    } catch (const std::exception& e) {
      Log::Error(std::string("A timed sequence of \"") + s->owner->TimedWorkName() + "\" failed: " + e.what());
    } catch (...) {
      Log::Error("A timed sequence of \"" + s->owner->TimedWorkName() + "\" failed.");
    }
  }
  // A cancel leaves the owner's list as it is, so a loop over that list is not disturbed by it.
  if (!s->cancelled) std::erase(s->owner->routines_, s);
  s->root.destroy();
  s->root = {};
  s->until = nullptr;
  ++deadCount_;
}

void RoutineScheduler::Cancel(detail::RoutineState* s) {
  if (!s->root || s->cancelled) return;
  s->cancelled = true;
  // A sequence that stops itself is torn down once it has suspended.
  if (!s->running) Retire(s);
}

void RoutineScheduler::ResumeFrameWaits() {
  const double now = Time::TimeSinceStart();
  // Fixed before the loop, so sequences started during the pass wait for the next one.
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineState* s = states_[i].get();
    if (!s->root || s->cancelled) continue;
    switch (s->wait) {
      case detail::WaitKind::NextFrame: Resume(s); break;
      case detail::WaitKind::Seconds:
        if (now >= s->resumeAtSeconds) Resume(s);
        break;
      case detail::WaitKind::Until:
        if (s->until()) Resume(s);
        break;
      default: break;
    }
  }
  Compact();
}

void RoutineScheduler::ShiftTime(double seconds) {
  for (const auto& s : states_)
    if (s->wait == detail::WaitKind::Seconds) s->resumeAtSeconds += seconds;
}

void RoutineScheduler::ResumeEndOfFrame() {
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineState* s = states_[i].get();
    if (s->root && !s->cancelled && s->wait == detail::WaitKind::EndOfFrame) Resume(s);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // Of 10 entries, 4 dead ones stay but 5 trigger the sweep.
  if (deadCount_ == 0 || deadCount_ * 2 < states_.size()) return;
  std::erase_if(states_, [](const std::unique_ptr<detail::RoutineState>& s) { return !s->root; });
  deadCount_ = 0;
}

}  // namespace engine

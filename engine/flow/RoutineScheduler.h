#pragma once
// Owns every running timed sequence and resumes them at their moments of the frame.

#include <memory>
#include <vector>

#include "engine/flow/Routine.h"
#include "engine/flow/TimedWorkOwner.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the sequence up to its first wait. Returns its state while it still runs, else nullptr.
  detail::RoutineState* Start(TimedWorkOwner& owner, Routine routine);
  // Ends a sequence without running its remaining steps.
  void Cancel(detail::RoutineState* state);

  // Frame moment 5: sequences waiting for the next frame, for time or for a condition.
  void ResumeFrameWaits();
  // Frame moment 8: sequences waiting for the end of the frame.
  void ResumeEndOfFrame();

  // Moves every timed wait by `seconds`, as the clock it counts by was moved (restarted).
  void ShiftTime(double seconds);

  size_t RunningCount() const { return states_.size() - deadCount_; }

 private:
  void Resume(detail::RoutineState* state);
  void Retire(detail::RoutineState* state);
  void Compact();

  std::vector<std::unique_ptr<detail::RoutineState>> states_;
  size_t deadCount_ = 0;
};

}  // namespace engine

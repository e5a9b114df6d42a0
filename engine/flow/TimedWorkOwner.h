#pragma once
// What the schedulers know of the owner of a timed sequence or a named call. Components
// are the owners; this folder sits below the scene, so it sees them only through here.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

namespace detail {
struct RoutineState;
}  // namespace detail

class TimedWorkOwner {
 public:
  virtual ~TimedWorkOwner() = default;

  // Shared with the owner's Refs: it reads as dead once the owner is destroyed.
  virtual LifeToken* lifeToken() const = 0;
  // How error messages name the owner.
  virtual std::string TimedWorkName() const = 0;
  // Runs the operation registered under this name; false when the owner has none.
  virtual bool RunNamedOperation(std::string_view operation) = 0;

 protected:
  // The owner's running sequences; RoutineScheduler adds and removes them.
  std::vector<detail::RoutineState*> routines_;

 private:
  friend class RoutineScheduler;
};

}  // namespace engine

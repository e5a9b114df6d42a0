/*
 * Ties a component to its object and world. Timed sequences, delayed calls and destruction are
 * handed to the world with the component as their owner, and a named operation is run by looking
 * it up in the registered type. Nearly all of it follows object_ without a check, so the component
 * must be attached to an object first.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Enabling again after the start has happened queues nothing.
  if (enabled && created_ && !started_ && object_->activeInHierarchy()) world().QueueStart(*this);
}

void Component::StartRoutine(Routine routine) {
  if (destroyed_ || !object_->activeInHierarchy()) {
    Log::Warning("A timed sequence cannot start on the inactive object \"" + object_->name() + "\".");
    return;
  }
  world().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  // The list is moved out first, so whatever Cancel does to routines_ cannot disturb this loop.
  auto owned = std::move(routines_);
  routines_.clear();
  for (auto* state : owned) world().routines().Cancel(state);
}

void Component::CallLater(std::string_view operation, float delaySeconds) {
  world().calls().Schedule(*this, operation, Time::TimeSinceStart() + delaySeconds, 0);
}

void Component::CallRepeating(std::string_view operation, float firstDelaySeconds, float periodSeconds) {
  // A period of 0 or less becomes one fixed step, because 0 is what CallLater passes for a call
  // that happens once.
  world().calls().Schedule(*this, operation, Time::TimeSinceStart() + firstDelaySeconds,
                           periodSeconds > 0 ? periodSeconds : Time::kFixedDeltaTime);
}

void Component::CancelCalls() { world().calls().Cancel(*this); }
void Component::CancelCalls(std::string_view operation) { world().calls().Cancel(*this, operation); }
bool Component::IsCallPending() const { return world().calls().IsPending(*this); }
bool Component::IsCallPending(std::string_view operation) const { return world().calls().IsPending(*this, operation); }

std::string Component::TimedWorkName() const { return object_->name(); }

bool Component::RunNamedOperation(std::string_view operation) {
  // An unregistered type has no typeInfo_, so it answers false just as an unknown name does.
  const OperationInfo* op = typeInfo_ ? typeInfo_->FindOperation(operation) : nullptr;
  if (!op) return false;
  op->call(*this);
  return true;
}

void Destroy(Component* component) {
  if (component) component->world().Destroy(component);
}

}  // namespace engine

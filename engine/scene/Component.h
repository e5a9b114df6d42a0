#pragma once
// The base of everything that lives on a scene object.
//
// Moments of a component's life, in order:
//   OnCreate      once, the first time its object is active in the hierarchy
//                 (at once for an object built active; deferred for an inactive one).
//   OnActivate    right after OnCreate, and each time the object becomes active again.
//   OnStart       once, before its first OnPhysicsStep or OnFrame.
//   OnPhysicsStep every physics step (Time::FixedDeltaTime), OnFrame every frame,
//   OnLateFrame   after all OnFrame calls and animations of the frame.
//   OnDeactivate  each time the object stops being active in the hierarchy.
//   OnDestroy     once, at the end of the frame in which it was destroyed (only if created).
// Activating a parent activates its own components first, then the children that are
// active themselves, in child order. A component whose enabled flag is off gets no
// OnStart/OnPhysicsStep/OnFrame/OnLateFrame calls but keeps its state.
// Contact moments are delivered after each physics step, never from inside the solver.

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/ComponentKind.h"
#include "engine/flow/Routine.h"
#include "engine/flow/TimedWorkOwner.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;  // defined by the physics module

// Which per-step moments a component type overrides; the world calls only those.
enum ComponentHooks : uint8_t { kPhysicsStepHook = 1, kFrameHook = 2, kLateFrameHook = 4 };

class Component : public TimedWorkOwner {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  // From the destroy call on (of the component or its object), though OnDestroy comes
  // at the end of the frame: lookups skip it from then.
  bool destroyed() const { return destroyed_ || !life_.alive(); }

  // The registered type (nullptr for unregistered types such as test probes).
  const TypeInfo* typeInfo() const { return typeInfo_; }
  LifeToken* lifeToken() const override { return life_.token(); }

  // Timed sequences owned by this component (see Routine.h).
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  size_t RunningRoutineCount() const { return routines_.size(); }

  // Delayed and repeating calls of a registered operation, on scaled time.
  // They go on while the object is inactive and end when cancelled or destroyed.
  void CallLater(std::string_view operation, float delaySeconds);
  void CallRepeating(std::string_view operation, float firstDelaySeconds, float periodSeconds);
  void CancelCalls();
  void CancelCalls(std::string_view operation);
  bool IsCallPending() const;
  bool IsCallPending(std::string_view operation) const;

  // Shortcuts to the object's components.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 protected:
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}

 public:
  // Per-step moments: public only so HooksOf can tell which ones a type overrides;
  // the engine alone calls them. Overrides may be protected.
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}

  // Physics contacts (see engine/physics). `Collision` names the other side.
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionEnd(const Collision&) {}
  virtual void OnTriggerBegin(const Collision&) {}
  virtual void OnTriggerStay(const Collision&) {}
  virtual void OnTriggerEnd(const Collision&) {}

 private:
  // Timed sequences and named calls name the object and run the registered operation.
  std::string TimedWorkName() const final;
  bool RunNamedOperation(std::string_view operation) final;

  friend class GameObject;
  friend class World;
  friend uint32_t detail::KindOf(const Component&);

  GameObject* object_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  LifeAnchor life_;
  uint64_t creationIndex_ = 0;
  uint32_t kind_ = 0;  // see ComponentKind.h (0: made outside AddComponent)
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
};

// `&T::OnFrame` names Component's own public function unless T (or a base between)
// overrides it; an override that is protected is not accessible here, which also counts.
template <class T>
constexpr uint8_t HooksOf() {
  using Plain = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!requires { { &T::OnPhysicsStep } -> std::same_as<Plain>; }) hooks |= kPhysicsStepHook;
  if constexpr (!requires { { &T::OnFrame } -> std::same_as<Plain>; }) hooks |= kFrameHook;
  if constexpr (!requires { { &T::OnLateFrame } -> std::same_as<Plain>; }) hooks |= kLateFrameHook;
  return hooks;
}

namespace detail {
inline uint32_t KindOf(const Component& c) { return c.kind_; }
}  // namespace detail

// Destruction happens at the end of the frame; from the call on the target reads as missing.
void Destroy(Component* component);

}  // namespace engine

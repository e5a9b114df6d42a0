#pragma once
// The physics module: owns the Box2D world, steps it in the engine's physics step and
// delivers contact notifications to components after the step (never from inside Box2D).
//
//   auto& physics = engine.AddModule<engine::PhysicsModule>();
//
// Contacts: Box2D handles pairs with a dynamic body; pairs of two non-dynamic bodies
// (kinematic projectiles against static walls, trigger areas on static or kinematic
// objects) are found by this module with an overlap test and, for moving kinematic
// bodies, a swept shape cast, so a fast projectile cannot pass through a thin wall.
// A solid kinematic collider that sweeps into a solid static one stops at the wall.
// Kinematic bodies with triggers only (bullets) are kept out of Box2D altogether: the
// module moves them and meets them with everything, dynamic bodies included.
// The "stay" notifications come from the set of touching pairs kept between steps.
// Either collider a trigger: both sides get trigger notifications.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// Bit i set: layer i (ProjectSettings) is included.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec2 point;          // world units
  Vec2 normal;         // unit
  float distance = 0;  // units from the origin
};

struct PhysicsSettings {
  Vec2 gravity{0, -9.81f};   // units per second squared
  int velocityIterations = 8;
  int positionIterations = 3;
};

class PhysicsModule : public EngineModule {
 public:
  explicit PhysicsModule(PhysicsSettings settings = {});
  ~PhysicsModule() override;

  // The module of the running engine (nullptr when none was added).
  static PhysicsModule* Current();

  void PhysicsStep(float stepSeconds) override;

  // Queries see the world as of the last step plus fixtures built since.
  // ignoreTriggers: trigger colliders are not hit.
  // ignoreObject: colliders of that object, and of the body on it, are not hit.
  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                    LayerMask mask = kAllLayers, bool ignoreTriggers = true,
                                    const GameObject* ignoreObject = nullptr) const;
  Collider* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers, bool ignoreTriggers = false) const;
  std::vector<Collider*> OverlapBox(Vec2 center, Vec2 size, LayerMask mask = kAllLayers,
                                    bool ignoreTriggers = false) const;

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  // Builds, removes and re-filters fixtures as the components ask (done before each
  // step; call it to make a change visible to queries at once).
  void SyncColliders();
  // Number of notifications delivered in the last step (diagnostics and benchmarks).
  size_t lastDeliveredCount() const;
  // Number of touching pairs after the last step.
  size_t touchingPairCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

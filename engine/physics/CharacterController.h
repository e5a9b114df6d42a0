#pragma once
// The raycast 2D character controller: Move(displacement) moves the object (and its
// body) by the displacement as far as solid colliders allow, sliding along walls,
// floors and ceilings. Rays start `skinWidth` inside the object's box collider (or the
// bounding box of its circle collider). No gravity of its own. Triggers never block.
// Rejected: Box2D shape casts per axis; rays are cheaper and give the same contacts here.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class CharacterController : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Physics.CharacterController";
  static void Reflect(TypeBuilder& t);

  struct CollisionState {
    bool left = false, right = false, above = false, below = false;
    bool Any() const { return left || right || above || below; }
  };

  void Move(Vec2 displacement);  // world units
  void Move(Vec3 displacement) { Move(displacement.xy()); }

  const CollisionState& collisionState() const { return state_; }
  bool isGrounded() const { return state_.below; }
  // The displacement actually made by the last Move (world units).
  Vec2 lastDisplacement() const { return last_; }

  float skinWidth = 0.02f;         // units, 0.001..half the smaller box side
  int horizontalRayCount = 4;      // 2..20
  int verticalRayCount = 4;        // 2..20
  LayerMask platformMask = kAllLayers;  // layers that block

 private:
  bool Bounds(Vec2& center, Vec2& half) const;
  CollisionState state_;
  Vec2 last_;
};

}  // namespace engine

#pragma once
// The following camera: each late frame it moves its object towards the target (plus
// `offset`) with exponential damping, keeps the view inside the confining bounds, then
// adds the CameraNoise of its object (if any). The view is `viewHalfSize` around the
// object's position; set it to the renderer camera's half extents.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

class CameraNoise;

class FollowCamera : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Camera.FollowCamera";
  static void Reflect(TypeBuilder& t);

  CameraNoise* noise() const;
  void SetTarget(GameObject* object) { target = object; }
  // Jumps to the target at once (scene start, respawn).
  void SnapToTarget();
  // The camera position before noise (world units).
  Vec2 basePosition() const { return base_; }

  Ref<GameObject> target;
  Vec2 offset;                // units, added to the target's position
  float dampingSeconds = 0.3f;  // time to close about 63 % of the gap; 0 follows rigidly
  bool confine = false;
  Vec2 boundsMin{-1e9f, -1e9f}, boundsMax{1e9f, 1e9f};  // world units the view stays inside
  Vec2 viewHalfSize{8, 4.5f};   // units

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  Vec2 Confined(Vec2 p) const;
  Vec2 base_;
  bool placed_ = false;
};

}  // namespace engine

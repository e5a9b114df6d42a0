#pragma once
// The following camera: each late frame it moves its object towards the target (plus
// `offset`) with exponential damping, keeps the view inside the confining bounds (a
// map narrower or lower than the view sits in its middle), then adds the CameraNoise
// of its object (if any). The view is what the Camera on the same object shows of the
// canvas being drawn, so a wide screen's wider view stops at the map's edge too;
// without a Camera or a render module it is `viewHalfSize`.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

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
  // Half the width and height of the view now (world units).
  Vec2 ViewHalfSize() const;

  Ref<GameObject> target;
  Vec2 offset;                // units, added to the target's position
  float dampingSeconds = 0.3f;  // time to close about 63 % of the gap; 0 follows rigidly
  bool confine = false;
  Vec2 boundsMin{-1e9f, -1e9f}, boundsMax{1e9f, 1e9f};  // world units the view stays inside
  Vec2 viewHalfSize{8, 4.5f};   // units; the view when nothing draws

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  Vec2 Confined(Vec2 p) const;
  Vec2 base_;
  bool placed_ = false;
};

}  // namespace engine

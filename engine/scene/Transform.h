#pragma once
// Position, rotation about z (degrees) and scale of an object, local to its parent.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void SetPosition(Vec3 worldPosition);
  void SetPosition(Vec2 worldPosition) { SetPosition(Vec3(worldPosition, position().z)); }
  // In the world, as drawn: a mirrored parent turns its children's rotation around.
  float rotation() const;
  void SetRotation(float worldDegrees);
  // The product of the scales up the hierarchy (x and y only matter in 2D).
  Vec3 lossyScale() const;
  // An odd number of negative scales up the hierarchy: left and right swap.
  bool mirrored() const;

  // Maps a point from this object's local space to world space and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // The object's right (+x) direction in world space, mirrored by a negative x scale.
  Vec2 right() const;

  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine

/*
 * Converts between an object's local values and world space by walking up the parent chain on each
 * call. Nothing is cached, so a change to a parent shows at once in its descendants, and the cost
 * grows with depth. The world setters convert their argument into the parent's space and store
 * only local values.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Scales, turns, then moves, and hands the result to the parent. With scale 2, rotation 180 and
// position (5, 0), the point (1, 0) becomes (2, 0), (-2, 0), then (3, 0). z is only shifted.
Vec3 Transform::TransformPoint(Vec3 local) const {
  const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  const Vec2 turned = Rotate(scaled, localRotation_);
  const Vec3 inParent{turned.x + localPosition_.x, turned.y + localPosition_.y, local.z + localPosition_.z};
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first: (3, 0) from the example there
// goes to (-2, 0), (2, 0), then (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  const Vec2 unmoved = Rotate(Vec2{inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
  // A zero scale flattens its axis and can't be undone; dividing by 1 instead keeps the result
  // finite.
  const float sx = localScale_.x != 0 ? localScale_.x : 1;
  const float sy = localScale_.y != 0 ? localScale_.y : 1;
  return {unmoved.x / sx, unmoved.y / sy, inParent.z - localPosition_.z};
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 worldPosition) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

// A turn inside a mirrored parent shows as the opposite turn in the world.
float Transform::rotation() const {
  // With a mirrored parent at 30 degrees, a local turn of 10 gives 20 in the world.
  const Transform* p = parent();
  if (!p) return localRotation_;
  return p->rotation() + (p->mirrored() ? -localRotation_ : localRotation_);
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  if (!p) {
    localRotation_ = worldDegrees;
    return;
  }
  // The inverse of rotation(): asking for 20 under that parent gives a turn of -10, stored as 10.
  const float turn = worldDegrees - p->rotation();
  localRotation_ = p->mirrored() ? -turn : turn;
}

bool Transform::mirrored() const {
  const Vec3 s = lossyScale();
  // Two negative axes equal a half turn, not a mirroring, so only differing signs count.
  return (s.x < 0) != (s.y < 0);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  const Vec3 s = p->lossyScale();
  return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

Vec2 Transform::right() const {
  const Vec2 r = Rotate(Vec2{1, 0}, rotation());
  // rotation() leaves out the object's own mirroring, so the flip is applied here: unrotated with
  // a negative x scale gives (-1, 0).
  return lossyScale().x < 0 ? -r : r;
}

}  // namespace engine

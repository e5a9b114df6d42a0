/*
 * Hands the module one circle primitive with the stored radius at the collider's offset; a new
 * radius only marks the fixtures for rebuilding.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/scene/FieldCodec.h"

namespace engine {

void CircleCollider::Reflect(TypeBuilder& t) {
  Collider::Reflect(t);
  t.Field("radius", &CircleCollider::radius_);
}

void CircleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider::BuildShapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Circle, offset(), {}, radius_});
}

}  // namespace engine

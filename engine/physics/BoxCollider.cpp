/*
 * Hands the module one box primitive with half the stored size at the collider's offset; a new
 * size only marks the fixtures for rebuilding.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/FieldCodec.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder& t) {
  Collider::Reflect(t);
  t.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vec2 size) {
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider::BuildShapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Box, offset(), size_ * 0.5f, 0});
}

}  // namespace engine

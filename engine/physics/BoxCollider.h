#pragma once
// An axis-aligned (in its object's space) box collider.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  static constexpr const char* TypeName = "Engine.Physics.BoxCollider";
  static void Reflect(TypeBuilder& t);

  Vec2 size() const { return size_; }
  // A size of 0 by 0 is allowed (the collider then touches nothing).
  void SetSize(Vec2 size);
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  Vec2 size_{1, 1};  // units, full width and height; scene data "size"
};

}  // namespace engine

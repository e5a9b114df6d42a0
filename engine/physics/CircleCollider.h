#pragma once
// A circle collider.

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
 public:
  static constexpr const char* TypeName = "Engine.Physics.CircleCollider";
  static void Reflect(TypeBuilder& t);

  float radius() const { return radius_; }
  void SetRadius(float radius);
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;  // units; scene data "radius"
};

}  // namespace engine

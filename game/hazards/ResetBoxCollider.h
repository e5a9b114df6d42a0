#pragma once
// Collapses the object's box collider when the object is deactivated, so nothing
// is left touching a hazard part that is switched off.

#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class ResetBoxCollider : public engine::Component {
 public:
  static constexpr const char* TypeName = "ResetBoxCollider";
  static void Reflect(engine::TypeBuilder&) {}

  engine::Ref<engine::BoxCollider> boxCollider;  // found at the start step

 protected:
  void OnStart() override { boxCollider = GetComponent<engine::BoxCollider>(); }
  void OnDeactivate() override {
    if (auto* box = boxCollider.get()) box->SetSize({0, 0});
  }
};

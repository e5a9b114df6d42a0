#pragma once
// A diagnostic: writes the screen's aspect ratio to the log, once when created and
// then every frame.

#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class ConfineCalculator : public engine::Component {
 public:
  static constexpr const char* TypeName = "ConfineCalculator";
  static void Reflect(engine::TypeBuilder&) {}

  engine::Ref<engine::BoxCollider> boxCollider;  // taken when created

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void LogAspect();
};

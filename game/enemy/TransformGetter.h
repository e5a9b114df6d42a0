#pragma once
// Names the object that the path-following fliers head for: the most recently
// created TransformGetter wins.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

class TransformGetter : public engine::Component {
 public:
  static constexpr const char* TypeName = "TransformGetter";
  static void Reflect(engine::TypeBuilder&) {}

  // A handle, not a pointer: the object goes with its scene, the static stays.
  static engine::Ref<engine::GameObject> myTransform;

  // The placement of the latest TransformGetter, or nullptr when none lives.
  static engine::Transform* GetTargetTransform();

 protected:
  void OnCreate() override { myTransform = &gameObject(); }
};

#pragma once
// Gives the path agent on the same object its target (an object followed live).

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class DestinationSetter : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Nav.DestinationSetter";
  static void Reflect(TypeBuilder& t);

  void SetTarget(GameObject* object) { target = object; }
  void SetTarget(Transform* t) { target = t ? &t->gameObject() : nullptr; }
  GameObject* targetObject() const { return target.get(); }

  Ref<GameObject> target;
};

}  // namespace engine

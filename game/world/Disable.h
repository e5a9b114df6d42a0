#pragma once
// Deactivates another object when a scene binding (button, animation) asks.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Utilities::Scripts {

class Disable : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Utilities.Scripts.Disable";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> goToDisable;

  void DisableObject();
};

}  // namespace TavrelGames::Utilities::Scripts

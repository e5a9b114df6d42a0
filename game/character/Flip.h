#pragma once
// Faces a moving body the way its horizontal velocity points, by mirroring the
// object's horizontal scale.

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Character {

class Flip : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Flip";
  static void Reflect(engine::TypeBuilder& t);

  bool lookingRight = true;
  engine::Ref<engine::Rigidbody> rigidbody;  // required; without it the component removes itself

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace TavrelGames::Aerowisp::Character

#pragma once
// A bar in the world (over an enemy): its length is the horizontal scale.

#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace TavrelGames::Aerowisp::Character {

class TransformBar : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.TransformBar";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> bar;  // the object that is scaled; this object when unset

  // 0..1 of the full length.
  void SetSize(float sizeNormalized);

 protected:
  void OnStart() override;
};

}  // namespace TavrelGames::Aerowisp::Character

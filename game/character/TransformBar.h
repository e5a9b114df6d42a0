#pragma once
// A bar in the world (over an enemy): its length is the horizontal scale. It may
// hide itself and its background at full length, so unhurt crowds carry no bars.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Character {

class TransformBar : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.TransformBar";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> bar;  // the object that is scaled; this object when unset
  engine::Ref<engine::GameObject> background;  // hidden and shown with the bar
  engine::Vec2 fullScale{1, 1};         // the bar's local scale at full length
  bool hideWhenFull = false;

  // 0..1 of the full length.
  void SetSize(float sizeNormalized);

 protected:
  void OnStart() override;
};

}  // namespace TavrelGames::Aerowisp::Character

#pragma once
// A ground sensor: tells the animation controller whether its trigger area touches
// an object tagged "Ground".

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Character::Controls {

class GroundCheck : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Controls.GroundCheck";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::Animator> animator;
  std::string paramName = "grounded";  // animation bool

 protected:
  void OnStart() override;
  void OnTriggerBegin(const engine::Collision& collision) override;
  void OnTriggerEnd(const engine::Collision& collision) override;

 private:
  void SetGrounded(const engine::Collision& collision, bool grounded);
};

}  // namespace TavrelGames::Aerowisp::Character::Controls

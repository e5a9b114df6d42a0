#pragma once
// The boss's name and health in the level's interface, shown while a boss is out.
// It looks for the level's active boss each frame, so bosses need not know it.

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "game/character/RectTransformBar.h"
#include "game/session/BossEnemy.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class BossHealthDisplay : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.BossHealthDisplay";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> panel;          // shown while a boss is out
  engine::Ref<engine::UiText> nameText;
  engine::Ref<TavrelGames::UI::RectTransformBar> fill;  // set to the boss's share of its health (0..1)

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  void Show(GameMode::BossEnemy* boss);

  engine::Ref<GameMode::BossEnemy> shown_;  // the boss the panel shows
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

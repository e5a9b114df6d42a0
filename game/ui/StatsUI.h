#pragma once
// The statistics panel: character level, lifetime totals and what the skill
// levels mean in play, read from the savegame each time the panel shows.

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace TavrelGames::Aerowisp::UI {

class StatsUI : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.StatsUI";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiText> characterLevelText;
  engine::Ref<engine::UiText> totalScoreText;
  engine::Ref<engine::UiText> totalKilledEnemiesText;
  engine::Ref<engine::UiText> healthAmnountText;
  engine::Ref<engine::UiText> shieldAmountText;           // seconds
  engine::Ref<engine::UiText> weapondamageLevelText;
  engine::Ref<engine::UiText> overheatAmountText;
  engine::Ref<engine::UiText> unlimitedShootingTimeText;  // seconds

  void UpdateStats();

 protected:
  void OnActivate() override { UpdateStats(); }
};

}  // namespace TavrelGames::Aerowisp::UI

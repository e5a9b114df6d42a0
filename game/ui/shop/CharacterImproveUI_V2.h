#pragma once
// The button shop: one buy button per skill buys the next level. The next level
// costs (level + 1) times the skill's base price; a progress label counts the levels
// bought of those there are. After a purchase the statistics panel is refreshed.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/overlays/BaseMenu.h"
#include "game/ui/StatsUI.h"

namespace TavrelGames::Aerowisp::UI {

class CharacterImproveUI_V2 : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.CharacterImproveUI_V2";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiButton> closeButton;

  engine::Ref<engine::UiButton> buyHealthImprovementsButton;
  engine::Ref<engine::UiText> healthButtonCostText;  // its object is hidden at the maximum
  engine::Ref<engine::UiText> healthProgressInfo;    // "bought / buyable"
  int32_t healthPriceNextLevelResult = 0;            // coins

  engine::Ref<engine::UiButton> buyInvincibilityImprovementsButton;
  engine::Ref<engine::UiText> invincibilityButtonCostText;
  engine::Ref<engine::UiText> invincibilityProgressInfo;
  int32_t invincibilityPriceNextLevelResult = 0;

  engine::Ref<engine::UiButton> buyDamageImprovementsButton;
  engine::Ref<engine::UiText> damageButtonCostText;
  engine::Ref<engine::UiText> damageProgressInfo;
  int32_t damagePriceNextLevelResult = 0;

  engine::Ref<engine::UiButton> buyOverheatImprovementsButton;
  engine::Ref<engine::UiText> overehatButtonCostText;
  engine::Ref<engine::UiText> overheatProgressInfo;
  int32_t overheatPriceNextLevelResult = 0;

  engine::Ref<engine::GameObject> charShopIndicator;  // active while a purchase is possible
  engine::Ref<StatsUI> statsUI;                       // optional

  static constexpr int32_t baseHealthPrice = 100, baseInvincibilityPrice = 75, baseDamagePrice = 125,
                           baseOerheatPrice = 1000;

  // (level + 1) * basePrice, saturated at the largest 32-bit value.
  static int32_t NextLevelPrice(int32_t level, int32_t basePrice);

  // Refreshes the buttons, then shows or hides charShopIndicator.
  void CheckIfImprovementsArePossible();
  void UpdateAllButtons();

 protected:
  void Initialize() override;
  void OnActivate() override { CheckIfImprovementsArePossible(); }
  void OnDeactivate() override { CheckIfImprovementsArePossible(); }

 private:
  struct Skill;  // one skill's widgets, price field, savegame level and price rule
  static constexpr size_t skillCount = 4;
  Skill SkillAt(size_t index);
  void UpdateProgress(const Skill& skill);
  void UpdatePrice(const Skill& skill);
  void UpdateButton(const Skill& skill);
  void Buy(const Skill& skill);
};

}  // namespace TavrelGames::Aerowisp::UI

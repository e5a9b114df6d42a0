#pragma once
// The slider shop: per skill the player drags a slider to a target level and buys
// every level up to it at once. The price of a level grows geometrically with it,
// computed in single precision. A skill at its maximum shows "MAX".

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/overlays/BaseMenu.h"

namespace TavrelGames::Aerowisp::UI {

class CharacterImproveUI : public TavrelGames::UI::BaseMenu {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.CharacterImproveUI";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiButton> closeButton;

  engine::Ref<engine::UiButton> buyHealthImprovementsButton;
  engine::Ref<engine::UiText> healthButtonText;  // price of the target, or "MAX"
  engine::Ref<engine::UiSlider> healthSlider;    // target level
  int32_t healthPriceResult = 0;                 // coins

  engine::Ref<engine::UiButton> buyInvincibilityImprovementsButton;
  engine::Ref<engine::UiText> invincibilityButtonText;
  engine::Ref<engine::UiSlider> invincibilitySlider;
  int32_t invincibilityPriceResult = 0;

  engine::Ref<engine::UiButton> buyDamageImprovementsButton;
  engine::Ref<engine::UiText> damageButtonText;
  engine::Ref<engine::UiSlider> damageSlider;
  int32_t damagePriceResult = 0;

  engine::Ref<engine::UiButton> buyOverheatImprovementsButton;
  engine::Ref<engine::UiText> overehatButtonText;
  engine::Ref<engine::UiSlider> overheatSlider;
  int32_t overheatPriceResult = 0;

  engine::Ref<engine::UiText> improveInfoText;  // explanation of the skill last touched
  std::string improveHealthString, improveInvincibilityString, improveDamageString, improveOverheatString;

  engine::Ref<engine::GameObject> charShopIndicator;  // active while a purchase is possible

  static constexpr int32_t baseHealthPrice = 1, baseInvincibilityPrice = 1, baseDamagePrice = 1;
  static constexpr float baseHealthPriceMuliplier = 1.096042275428772f;
  static constexpr float baseInvinicbilityPriceMuliplier = 1.096042275428772f;
  static constexpr float baseDamagePriceMuliplier = 1.096042275428772f;
  static constexpr int32_t baseOerheatPrice = 1000;
  static constexpr float baseOverheatPriceMuliplier = 1.1463810205459595f;
  static constexpr const char* improveHealthTextKey = "charImproveHealth";
  static constexpr const char* improveInvincibilityextKey = "charImproveInvincibility";
  static constexpr const char* improveDamageTextKey = "charImproveDamage";
  static constexpr const char* improveOverheatTextKey = "charImproveOverheat";
  static constexpr const char* maxText = "MAX";

  // Coins to raise a skill from `startlevel` to `endlevel`: the sum over the levels k
  // in [startlevel, endlevel) of trunc(multiplier^k * basePrice), each term in single
  // precision; 0 when startlevel >= endlevel.
  static int32_t CalculatePrice(int32_t basePrice, float multiplier, int32_t startlevel, int32_t endlevel);

  // Refreshes the sliders, prices and buttons, then shows or hides charShopIndicator.
  void CheckIfImprovementsArePossible();
  // Sets every slider up from its skill's current level.
  void UpdateSlider();

 protected:
  void Initialize() override;
  void OnActivate() override { UpdateSlider(); }
  void OnDeactivate() override { CheckIfImprovementsArePossible(); }

 private:
  struct Skill;  // one skill's widgets, price field, savegame level and price rule
  static constexpr size_t skillCount = 4;
  Skill SkillAt(size_t index);
  void InitSlider(const Skill& skill);
  void OnSliderMoved(const Skill& skill);
  void ChangeSlider(const Skill& skill, int32_t level, int32_t value);
  void Buy(const Skill& skill);
  void ShowExplanation(const Skill& skill);
};

}  // namespace TavrelGames::Aerowisp::UI

/*
 * Handles four skills through one set of steps: SkillAt turns an index into a row of widgets,
 * price field and savegame functions, and the other methods work on that row without knowing which
 * skill it is. A click goes through Buy, which takes the coins, raises the level, saves and then
 * refreshes all rows, since one purchase changes the coins that every button depends on. Levels
 * and coins are read from SavegameHandler each time. The prices are kept in the component, so
 * UpdatePrice has to run before UpdateButton compares a price with the coins.
 */
#include "game/ui/shop/CharacterImproveUI_V2.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/WrappingMath.h"
#include "engine/scene/FieldCodec.h"
#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/shop/CurrencyDisplay.h"

namespace TavrelGames::Aerowisp::UI {

using Data::Savegame;
using Data::SavegameHandler;

// A short-lived view, built anew by SkillAt whenever it is needed. Because price is a reference
// into the component, writing through even a const Skill changes the component's field, and a row
// must not outlive its component.
struct CharacterImproveUI_V2::Skill {
  engine::UiButton* button;
  engine::UiText* costText;
  engine::UiText* progressInfo;
  int32_t& price;
  int32_t basePrice;
  int32_t maximum;
  int32_t (*level)();
  int32_t (*increase)();
};

// The strings are the registered names, so data that refers to a field has to use the same
// spelling, "overehatButtonCostText" included.
void CharacterImproveUI_V2::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("closeButton", &CharacterImproveUI_V2::closeButton)
      .Field("buyHealthImprovementsButton", &CharacterImproveUI_V2::buyHealthImprovementsButton)
      .Field("healthButtonCostText", &CharacterImproveUI_V2::healthButtonCostText)
      .Field("healthProgressInfo", &CharacterImproveUI_V2::healthProgressInfo)
      .Field("healthPriceNextLevelResult", &CharacterImproveUI_V2::healthPriceNextLevelResult)
      .Field("buyInvincibilityImprovementsButton", &CharacterImproveUI_V2::buyInvincibilityImprovementsButton)
      .Field("invincibilityButtonCostText", &CharacterImproveUI_V2::invincibilityButtonCostText)
      .Field("invincibilityProgressInfo", &CharacterImproveUI_V2::invincibilityProgressInfo)
      .Field("invincibilityPriceNextLevelResult", &CharacterImproveUI_V2::invincibilityPriceNextLevelResult)
      .Field("buyDamageImprovementsButton", &CharacterImproveUI_V2::buyDamageImprovementsButton)
      .Field("damageButtonCostText", &CharacterImproveUI_V2::damageButtonCostText)
      .Field("damageProgressInfo", &CharacterImproveUI_V2::damageProgressInfo)
      .Field("damagePriceNextLevelResult", &CharacterImproveUI_V2::damagePriceNextLevelResult)
      .Field("buyOverheatImprovementsButton", &CharacterImproveUI_V2::buyOverheatImprovementsButton)
      .Field("overehatButtonCostText", &CharacterImproveUI_V2::overehatButtonCostText)
      .Field("overheatProgressInfo", &CharacterImproveUI_V2::overheatProgressInfo)
      .Field("overheatPriceNextLevelResult", &CharacterImproveUI_V2::overheatPriceNextLevelResult)
      .Field("charShopIndicator", &CharacterImproveUI_V2::charShopIndicator)
      .Field("statsUI", &CharacterImproveUI_V2::statsUI)
      .Operation("CheckIfImprovementsArePossible", &CharacterImproveUI_V2::CheckIfImprovementsArePossible)
      .Operation("UpdateAllButtons", &CharacterImproveUI_V2::UpdateAllButtons);
}

// Computed in 64 bits so that neither the addition nor the product can overflow before the clamp.
// Level 3 at base price 125 gives 4 * 125 = 500; level 2147483 at 1000 would give 2147484000 and
// is cut to 2147483647. A level below -1 gives 0 rather than a negative price.
int32_t CharacterImproveUI_V2::NextLevelPrice(int32_t level, int32_t basePrice) {
  const int64_t price = (int64_t{level} + 1) * basePrice;
  return static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max()));
}

CharacterImproveUI_V2::Skill CharacterImproveUI_V2::SkillAt(size_t index) {
  switch (index) {
    case 0:
      return {buyHealthImprovementsButton.get(), healthButtonCostText.get(), healthProgressInfo.get(),
              healthPriceNextLevelResult, baseHealthPrice, Savegame::MaxLevel(),
              &SavegameHandler::GetCurrentHealthLevel, &SavegameHandler::IncreaseHealthLevel};
    case 1:
      return {buyInvincibilityImprovementsButton.get(), invincibilityButtonCostText.get(),
              invincibilityProgressInfo.get(), invincibilityPriceNextLevelResult, baseInvincibilityPrice,
              Savegame::MaxLevel(), &SavegameHandler::GetCurrentInvincibilityLevel,
              &SavegameHandler::IncreaseInvincibilityLevel};
    case 2:
      return {buyDamageImprovementsButton.get(), damageButtonCostText.get(), damageProgressInfo.get(),
              damagePriceNextLevelResult, baseDamagePrice, Savegame::MaxLevel(),
              &SavegameHandler::GetCurrentDamageLevel, &SavegameHandler::IncreaseDamageLevel};
    // Takes index 3 and anything above it, so raising skillCount without adding a case would
    // repeat the overheat row.
    default:
      return {buyOverheatImprovementsButton.get(), overehatButtonCostText.get(), overheatProgressInfo.get(),
              overheatPriceNextLevelResult, baseOerheatPrice, Savegame::MaximumWeaponOverheatLevel(),
              &SavegameHandler::GetCurrentOverheatLevel, &SavegameHandler::IncreaseoverheatLevel};
  }
}

void CharacterImproveUI_V2::Initialize() {
  if (auto* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
  for (size_t i = 0; i < skillCount; ++i) {
    const Skill skill = SkillAt(i);
    UpdateProgress(skill);
    UpdatePrice(skill);
    // Captures the index, not the row, so each click resolves the widgets again through SkillAt.
    if (skill.button) skill.button->onClick.AddListener([this, i] { Buy(SkillAt(i)); });
  }
}

// Level 1 counts as nothing bought, hence one is taken off both numbers: level 3 with a maximum of
// 6 reads "2 / 5".
void CharacterImproveUI_V2::UpdateProgress(const Skill& skill) {
  if (skill.progressInfo) skill.progressInfo->text = std::to_string(engine::Wrapping::Sub(skill.level(), 1)) + " / " +
                                                   std::to_string(skill.maximum - 1);
}

void CharacterImproveUI_V2::UpdatePrice(const Skill& skill) { skill.price = NextLevelPrice(skill.level(), skill.basePrice); }

void CharacterImproveUI_V2::UpdateAllButtons() {
  for (size_t i = 0; i < skillCount; ++i) {
    const Skill skill = SkillAt(i);
    // The levels may have changed elsewhere (the slider shop, a restored savegame).
    UpdatePrice(skill);
    UpdateProgress(skill);
    UpdateButton(skill);
  }
}

// Relies on an up-to-date skill.price. Coins equal to the price are enough to buy; at the maximum
// the button is disabled and the cost hidden, whatever the coins.
void CharacterImproveUI_V2::UpdateButton(const Skill& skill) {
  const bool belowMaximum = skill.level() < skill.maximum;
  if (skill.button) skill.button->interactable = belowMaximum && SavegameHandler::GetCoins() >= skill.price;
  if (skill.costText) {
    skill.costText->text = std::to_string(skill.price);
    skill.costText->gameObject().SetActive(belowMaximum);
  }
}

void CharacterImproveUI_V2::Buy(const Skill& skill) {
  // Copied because skill.price refers to the component's field, which the refresh below overwrites
  // with the next level's price.
  const int32_t price = skill.price;
  // Paid before the level rises, so a refused payment changes nothing.
  if (skill.level() >= skill.maximum || !SavegameHandler::RemoveCoins(price)) return UpdateAllButtons();
  skill.increase();
  // Saved after both the payment and the level rise, so the savegame holds the two together.
  SavegameHandler::SaveSavegame();
  // Negative, so the coin display counts down; the coins themselves have already been taken by
  // RemoveCoins.
  CurrencyDisplay::AddAmountOverTime(-price);
  if (StatsUI* stats = statsUI.get()) stats->UpdateStats();
  UpdateAllButtons();  // the next price, the buttons and the progress label
}

// The refresh comes first because the loop reads the interactable flags it sets. A skill without a
// button never counts as possible.
void CharacterImproveUI_V2::CheckIfImprovementsArePossible() {
  UpdateAllButtons();
  bool possible = false;
  for (size_t i = 0; i < skillCount; ++i)
    if (const Skill skill = SkillAt(i); skill.button && skill.button->interactable) possible = true;
  if (auto* indicator = charShopIndicator.get()) indicator->SetActive(possible);
}

}  // namespace TavrelGames::Aerowisp::UI

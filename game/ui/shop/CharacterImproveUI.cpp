/*
 * Sells skill levels through sliders. Four skills share one set of methods: SkillAt gathers a
 * skill's widgets, price field, price rule and savegame accessors into a Skill, and the other
 * methods work on that. A slider move goes through OnSliderMoved to ChangeSlider, which computes
 * the price and enables the button if the coins suffice; a click goes to Buy, which charges the
 * price last computed. Buy then sets all sliders up again, since spent coins affect every skill.
 */
#include "game/ui/shop/CharacterImproveUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/WrappingMath.h"
#include "engine/scene/FieldCodec.h"
#include "game/localization/Manager.h"
#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/ui/shop/CurrencyDisplay.h"

namespace TavrelGames::Aerowisp::UI {

using Data::Savegame;
using Data::SavegameHandler;

// A short-lived view of one skill, built anew for each use. It holds plain widget pointers, which
// may be null, and references into the panel, so it must not be stored.
struct CharacterImproveUI::Skill {
  engine::UiButton* button;
  engine::UiText* label;
  engine::UiSlider* slider;
  // Refers to the panel's own price field, so ChangeSlider can write it even through a const Skill
  // and Buy finds the amount there later.
  int32_t& price;
  const std::string& explanation;
  int32_t basePrice;
  float multiplier;
  int32_t maximum;
  int32_t (*level)();
  void (*store)(int32_t);
};

void CharacterImproveUI::Reflect(engine::TypeBuilder& t) {
  BaseMenu::Reflect(t);
  t.Field("closeButton", &CharacterImproveUI::closeButton)
      .Field("buyHealthImprovementsButton", &CharacterImproveUI::buyHealthImprovementsButton)
      .Field("healthButtonText", &CharacterImproveUI::healthButtonText)
      .Field("healthSlider", &CharacterImproveUI::healthSlider)
      .Field("healthPriceResult", &CharacterImproveUI::healthPriceResult)
      .Field("buyInvincibilityImprovementsButton", &CharacterImproveUI::buyInvincibilityImprovementsButton)
      .Field("invincibilityButtonText", &CharacterImproveUI::invincibilityButtonText)
      .Field("invincibilitySlider", &CharacterImproveUI::invincibilitySlider)
      .Field("invincibilityPriceResult", &CharacterImproveUI::invincibilityPriceResult)
      .Field("buyDamageImprovementsButton", &CharacterImproveUI::buyDamageImprovementsButton)
      .Field("damageButtonText", &CharacterImproveUI::damageButtonText)
      .Field("damageSlider", &CharacterImproveUI::damageSlider)
      .Field("damagePriceResult", &CharacterImproveUI::damagePriceResult)
      .Field("buyOverheatImprovementsButton", &CharacterImproveUI::buyOverheatImprovementsButton)
      .Field("overehatButtonText", &CharacterImproveUI::overehatButtonText)
      .Field("overheatSlider", &CharacterImproveUI::overheatSlider)
      .Field("overheatPriceResult", &CharacterImproveUI::overheatPriceResult)
      .Field("improveInfoText", &CharacterImproveUI::improveInfoText)
      .Field("charShopIndicator", &CharacterImproveUI::charShopIndicator)
      .Operation("CheckIfImprovementsArePossible", &CharacterImproveUI::CheckIfImprovementsArePossible)
      .Operation("UpdateSlider", &CharacterImproveUI::UpdateSlider);
}

// For example, base 1000 and multiplier 1.146381 from level 1 to 3 give 1146 for k = 1 plus 1314
// for k = 2, so 2460. Each term is cut to whole coins before it is added, not the sum at the end.
int32_t CharacterImproveUI::CalculatePrice(int32_t basePrice, float multiplier, int32_t startlevel,
                                           int32_t endlevel) {
  // As a float the int32 maximum rounds up to 2147483648, so a positive term below this limit fits
  // the integer cast.
  constexpr float limit = static_cast<float>(std::numeric_limits<int32_t>::max());
  // With a growing multiplier every term below the first whole one is cut to 0, so
  // a start far below it (a level from a hostile savegame) is not walked term by
  // term; the margin keeps the skipped terms well under 1 despite rounding.
  if (multiplier > 1 && basePrice > 0) {
    // With base 1 this is 0, so a start below -64 is moved up to -64. With base 1000 and
    // multiplier 1.146381 it is about -50.6, and the walk starts no lower than -115.
    const double firstWhole = -std::log(double(basePrice)) / std::log(double(multiplier));
    // Capping at endlevel keeps the start from passing the end and keeps the cast below within
    // int32.
    const double skipTo = std::min(std::floor(firstWhole) - 64, double(endlevel));
    if (skipTo > startlevel) startlevel = static_cast<int32_t>(skipTo);
  }
  int64_t sum = 0;
  for (int32_t k = startlevel; k < endlevel; ++k) {
    const float term = std::pow(multiplier, static_cast<float>(k)) * static_cast<float>(basePrice);
    // Saturates instead of overflowing, for levels no slider reaches.
    sum += term >= limit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(term);
    // Stopping here bounds the 64-bit sum and also ends the walk early for a huge endlevel.
    if (sum >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(sum);
}

// Indexes run from 0 to skillCount - 1, and the last one falls under default. Overheat differs
// from the others in having its own maximum level.
CharacterImproveUI::Skill CharacterImproveUI::SkillAt(size_t index) {
  switch (index) {
    case 0:
      return {buyHealthImprovementsButton.get(), healthButtonText.get(), healthSlider.get(), healthPriceResult,
              improveHealthString, baseHealthPrice, baseHealthPriceMuliplier, Savegame::MaxLevel(),
              &SavegameHandler::GetCurrentHealthLevel, &SavegameHandler::SetHealthLevel};
    case 1:
      return {buyInvincibilityImprovementsButton.get(), invincibilityButtonText.get(), invincibilitySlider.get(),
              invincibilityPriceResult, improveInvincibilityString, baseInvincibilityPrice,
              baseInvinicbilityPriceMuliplier, Savegame::MaxLevel(), &SavegameHandler::GetCurrentInvincibilityLevel,
              &SavegameHandler::SetInvincibilityLevel};
    case 2:
      return {buyDamageImprovementsButton.get(), damageButtonText.get(), damageSlider.get(), damagePriceResult,
              improveDamageString, baseDamagePrice, baseDamagePriceMuliplier, Savegame::MaxLevel(),
              &SavegameHandler::GetCurrentDamageLevel, &SavegameHandler::SetDamageLevel};
    default:
      return {buyOverheatImprovementsButton.get(), overehatButtonText.get(), overheatSlider.get(), overheatPriceResult,
              improveOverheatString, baseOerheatPrice, baseOverheatPriceMuliplier,
              Savegame::MaximumWeaponOverheatLevel(), &SavegameHandler::GetCurrentOverheatLevel,
              &SavegameHandler::SetOerheatLevel};
  }
}

void CharacterImproveUI::Initialize() {
  if (auto* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
  for (size_t i = 0; i < skillCount; ++i) {
    const Skill skill = SkillAt(i);
    // The listeners capture the index and not the Skill, whose pointers and references are meant
    // for immediate use only.
    if (skill.slider) skill.slider->onValueChanged.AddListener([this, i](float) { OnSliderMoved(SkillAt(i)); });
    if (skill.button) skill.button->onClick.AddListener([this, i] { Buy(SkillAt(i)); });
  }
  using Localization::Manager;
  improveHealthString = Manager::GetLocalizedValue(improveHealthTextKey);
  improveInvincibilityString = Manager::GetLocalizedValue(improveInvincibilityextKey);
  improveDamageString = Manager::GetLocalizedValue(improveDamageTextKey);
  improveOverheatString = Manager::GetLocalizedValue(improveOverheatTextKey);
  // Has to follow the lookups above, as it shows the text that the health skill refers to.
  ShowExplanation(SkillAt(0));
}

void CharacterImproveUI::UpdateSlider() {
  for (size_t i = 0; i < skillCount; ++i) InitSlider(SkillAt(i));
}

// Places the slider on the next level to buy. With a maximum of 10, level 4 puts it on 5 and lets
// it move, level 9 fixes it on 10, and level 10 shows the maximum text with slider and button
// disabled.
void CharacterImproveUI::InitSlider(const Skill& skill) {
  engine::UiSlider* slider = skill.slider;
  if (!slider) return;
  const int32_t level = skill.level();
  slider->maxValue = static_cast<float>(skill.maximum);
  slider->minValue = 2;
  // A level above the maximum (only a foreign savegame holds one) counts as the maximum.
  if (level >= skill.maximum) {
    slider->SetValue(static_cast<float>(skill.maximum));
    slider->interactable = false;
    if (skill.label) skill.label->text = maxText;
    if (skill.button) skill.button->interactable = false;
    return;
  }
  // With one level left the slider has a single target and stays put.
  slider->interactable = level + 1 < skill.maximum;
  slider->SetValue(static_cast<float>(level + 1));
  // Also when the value did not change, so that the button follows the coins.
  ChangeSlider(skill, level, level + 1);
}

// Called only from a slider's own listener, so the slider is not null here. The cast drops any
// fraction: 6.9 means target level 6.
void CharacterImproveUI::OnSliderMoved(const Skill& skill) {
  ShowExplanation(skill);
  ChangeSlider(skill, skill.level(), static_cast<int32_t>(skill.slider->value()));
}

void CharacterImproveUI::ChangeSlider(const Skill& skill, int32_t level, int32_t value) {
  // The wrapping addition keeps a level at the int32 maximum from causing a signed overflow.
  const int32_t next = engine::Wrapping::Add(level, 1);
  // Levels already owned cannot be chosen: at level 4, dragging to 3 moves the slider back to 5.
  if (value < next) {
    skill.slider->SetValue(static_cast<float>(next));  // runs this step again with the new value
    return;
  }
  skill.price = CalculatePrice(skill.basePrice, skill.multiplier, level, value);
  if (skill.label) skill.label->text = std::to_string(skill.price);
  if (skill.button) skill.button->interactable = SavegameHandler::GetCoins() >= skill.price;
}

// Buys all levels up to the slider's target in one payment.
void CharacterImproveUI::Buy(const Skill& skill) {
  ShowExplanation(skill);
  if (!skill.slider) return;
  // Copied because skill.price refers to a field that later slider updates rewrite; the amount
  // charged and the amount shown must be the same.
  const int32_t price = skill.price, target = static_cast<int32_t>(skill.slider->value());
  // Paid before the level is stored, so a refused payment changes nothing; a target
  // no longer above the level (raised elsewhere meanwhile) is not sold.
  if (target <= skill.level() || !SavegameHandler::RemoveCoins(price)) return UpdateSlider();
  skill.store(target);
  SavegameHandler::SaveSavegame();
  CurrencyDisplay::AddAmountOverTime(-price);
  // Moves the slider on to the level after the one just bought and rechecks all four buttons
  // against the remaining coins.
  UpdateSlider();
}

void CharacterImproveUI::ShowExplanation(const Skill& skill) {
  if (auto* text = improveInfoText.get()) text->text = skill.explanation;
}

// The refresh must come first, because the buttons' interactable state is what is read below. A
// skill without a button does not count as purchasable.
void CharacterImproveUI::CheckIfImprovementsArePossible() {
  UpdateSlider();
  bool possible = false;
  for (size_t i = 0; i < skillCount; ++i)
    if (const Skill skill = SkillAt(i); skill.button && skill.button->interactable) possible = true;
  if (auto* indicator = charShopIndicator.get()) indicator->SetActive(possible);
}

}  // namespace TavrelGames::Aerowisp::UI

#pragma once
// The player's coins on screen. A change of the coins is not shown at once: it is
// handed to AddAmountOverTime and counted onto the display one unit of one decimal
// place every 10 frames, lowest digit first, so the player sees it run up or down.
// The change still to be counted is shared by all displays; each active display
// takes its own steps from it, so one display per screen is the intended use.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/scene/PerWorld.h"

namespace TavrelGames::Aerowisp::UI {

class CurrencyDisplay : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.UI.CurrencyDisplay";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::UiText> amountText;
  engine::Ref<engine::UiButton> myButton;  // not used by the display
  int32_t currentAmount = 0;               // coins shown
  // Coins still to be counted onto the displays (positive or negative).
  static inline engine::PerWorld<int32_t> amountToAddOverTime{0};
  int32_t tmp = 0;  // frames since the last count step

  static constexpr int32_t framesPerStep = 10;

  static void AddAmountOverTime(int32_t amount);
  // Shows `amount` at once.
  void SetAmount(int32_t amount);
  // The signed unit of the lowest non-zero decimal place of `change` (up to one
  // million); 0 for no change and for a non-zero multiple of ten million.
  static int32_t CountStep(int32_t change);

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  void ShowAmount();
};

}  // namespace TavrelGames::Aerowisp::UI

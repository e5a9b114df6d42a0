/*
 * Moves a pending coin change onto the shown amount step by step. AddAmountOverTime only adds to
 * the shared remainder; OnFrame takes a step off it and adds the same step to currentAmount, then
 * redraws.
 */
#include "game/ui/shop/CurrencyDisplay.h"

#include <string>

#include "engine/scene/FieldCodec.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::UI {

void CurrencyDisplay::Reflect(engine::TypeBuilder& t) {
  t.Field("amountText", &CurrencyDisplay::amountText)
      .Field("myButton", &CurrencyDisplay::myButton)
      .Field("currentAmount", &CurrencyDisplay::currentAmount)
      .Field("tmp", &CurrencyDisplay::tmp);
}

void CurrencyDisplay::AddAmountOverTime(int32_t amount) { *amountToAddOverTime += amount; }

void CurrencyDisplay::SetAmount(int32_t amount) {
  currentAmount = amount;
  ShowAmount();
}

// A change of -250 yields -10 five times, then -100 twice, then 0. The remainder keeps the sign of
// change, so the test works for negative values too.
int32_t CurrencyDisplay::CountStep(int32_t change) {
  for (int32_t place = 1; place <= 1000000; place *= 10)
    if (change % (place * 10) != 0) return change > 0 ? place : -place;
  return 0;
}

void CurrencyDisplay::OnActivate() { SetAmount(Data::SavegameHandler::GetCoins()); }

void CurrencyDisplay::OnFrame() {
  if (++tmp < framesPerStep) return;
  tmp = 0;
  const int32_t step = CountStep(*amountToAddOverTime);
  if (step == 0) return;
  currentAmount += step;
  *amountToAddOverTime -= step;
  ShowAmount();
}

void CurrencyDisplay::ShowAmount() {
  if (engine::UiText* text = amountText.get()) text->text = std::to_string(currentAmount);
}

}  // namespace TavrelGames::Aerowisp::UI

/*
 * Copies the saved balance into the label on activation only, so later coin changes show at the
 * next activation.
 */
#include "game/session/CoinBalanceText.h"

#include <string>

#include "engine/ui/UiText.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::UI {

void CoinBalanceText::OnActivate() {
  if (auto* text = GetComponent<engine::UiText>()) text->text = std::to_string(Data::SavegameHandler::GetCoins());
}

}  // namespace TavrelGames::Aerowisp::UI

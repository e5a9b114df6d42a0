#include "game/session/CoinsHandler.h"

#include <string>

#include "engine/scene/FieldCodec.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::UI {

using Data::GameHandler;

void CoinsHandler::Reflect(engine::TypeBuilder& t) { t.Field("textGui", &CoinsHandler::textGui); }

void CoinsHandler::OnActivate() {
  GameHandler::AddDoOnCoinUpdateDelegate(this, [this](int64_t coins) { CoinUpdate(coins); });
}

void CoinsHandler::OnDeactivate() {
  // While the program shuts down the handler may be gone; asking would log or recreate it.
  if (!GameHandler::applicationIsQuitting()) GameHandler::RemoveDoOnCoinUpdateDelegate(this);
}

void CoinsHandler::CoinUpdate(int64_t coins) {
  if (engine::UiText* label = textGui.get()) label->text = std::to_string(coins);
}

}  // namespace TavrelGames::Aerowisp::UI

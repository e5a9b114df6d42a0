/*
 * Adds the score label, StatsUI and the two menus to the caller's registry; the last three need
 * the Aerowisp::UI qualifier from this namespace.
 */
#include "game/ui/GameUiRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/HighscoreHandler.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/StatsUI.h"

namespace TavrelGames::UI {

void RegisterGameUiTypes(engine::TypeRegistry& registry) {
  registry.Add<HighscoreHandler>();
  registry.Add<Aerowisp::UI::StatsUI>();
  registry.Add<Aerowisp::UI::GameOverMenu>();
  registry.Add<Aerowisp::UI::PauseMenu>();
}

}  // namespace TavrelGames::UI

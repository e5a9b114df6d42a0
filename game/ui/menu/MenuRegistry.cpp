/*
 * Passes four menu component types to a registry owned by the caller.
 */
#include "game/ui/menu/MenuRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/menu/LevelButton.h"
#include "game/ui/menu/LevelButtonClickedMenu.h"
#include "game/ui/menu/LevelSelectMenu.h"
#include "game/ui/menu/MainMenu.h"

namespace TavrelGames::Aerowisp::UI {

void RegisterMenuTypes(engine::TypeRegistry& registry) {
  // The leading :: picks the MainMenu declared in the global namespace, outside this one.
  registry.Add<::MainMenu>();
  registry.Add<LevelSelectMenu>();
  registry.Add<LevelButton>();
  registry.Add<LevelButtonClickedMenu>();
}

}  // namespace TavrelGames::Aerowisp::UI

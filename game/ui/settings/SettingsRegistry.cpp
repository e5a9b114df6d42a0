/*
 * Hands the two component classes behind the settings to the caller's registry, which is not kept
 * here.
 */
#include "game/ui/settings/SettingsRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/settings/CreditsPanel.h"
#include "game/ui/settings/SettingsMenu.h"

namespace TavrelGames::Aerowisp::UI {

void RegisterSettingsTypes(engine::TypeRegistry& registry) {
  registry.Add<SettingsMenu>();
  registry.Add<CreditsPanel>();
}

}  // namespace TavrelGames::Aerowisp::UI

/*
 * Adds the language table's manager and the text component that reads from it to the registry
 * passed in.
 */
#include "game/localization/LocalizationRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/localization/LocalizedTMProText.h"
#include "game/localization/Manager.h"

namespace TavrelGames::Localization {

void RegisterLocalizationTypes(engine::TypeRegistry& registry) {
  registry.Add<Manager>();
  registry.Add<LocalizedTMProText>();
}

}  // namespace TavrelGames::Localization

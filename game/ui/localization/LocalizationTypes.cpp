/*
 * Makes the language table's manager and the component that shows its texts known to the registry.
 */
#include "game/ui/localization/LocalizationTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ui/localization/LocalizedTMProText.h"
#include "game/ui/localization/Manager.h"

namespace TavrelGames::Localization {

void RegisterLocalizationTypes(engine::TypeRegistry& registry) {
  registry.Add<Manager>();
  registry.Add<LocalizedTMProText>();
}

}  // namespace TavrelGames::Localization

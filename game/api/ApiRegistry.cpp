/*
 * Registers the api folder's three request components, preceded by the asset loader that
 * RawDataUploader's setting relies on to turn a path into settings.
 */
#include "game/api/ApiRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/api/HighscoreApiCaller.h"
#include "game/api/RawDataUploader.h"
#include "game/api/UsernameRegistration.h"

namespace TavrelGames::API {

void RegisterApiTypes(engine::TypeRegistry& registry) {
  RawDataUploaderSettings::RegisterAssetLoader();
  registry.Add<RawDataUploader>();
  registry.Add<UsernameRegistration::UsernameRegistration>();
  registry.Add<Highscore::HighscoreApiCaller>();
}

}  // namespace TavrelGames::API

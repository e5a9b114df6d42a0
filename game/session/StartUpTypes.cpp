/*
 * Adds four component types to the caller's registry, two from this namespace and two from its
 * nested UI namespace, hence the qualifier on the last two.
 */
#include "game/session/StartUpTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/session/CoinBalanceText.h"
#include "game/session/LevelSceneLink.h"
#include "game/session/LoadMainMenuOnContact.h"
#include "game/session/StartUp.h"

namespace TavrelGames::Aerowisp {

void RegisterStartUpTypes(engine::TypeRegistry& registry) {
  registry.Add<StartUp>();
  registry.Add<LoadMainMenuOnContact>();
  registry.Add<UI::LevelSceneLink>();
  registry.Add<UI::CoinBalanceText>();
}

}  // namespace TavrelGames::Aerowisp

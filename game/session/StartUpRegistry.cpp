/*
 * One call adds three component types to the registry it is given; the function keeps no state of
 * its own.
 */
#include "game/session/StartUpRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/session/LoadMainMenuOnContact.h"
#include "game/session/StartUp.h"
#include "game/session/TutorialPrompt.h"

namespace TavrelGames::Aerowisp {

void RegisterStartUpTypes(engine::TypeRegistry& registry) {
  registry.Add<StartUp>();
  registry.Add<LoadMainMenuOnContact>();
  registry.Add<TutorialPrompt>();
}

}  // namespace TavrelGames::Aerowisp

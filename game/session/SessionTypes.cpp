/*
 * Adds a single type, GameHandler, to the registry that the caller passes in.
 */
#include "game/session/SessionTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Data {

void RegisterSessionTypes(engine::TypeRegistry& registry) { registry.Add<GameHandler>(); }

}  // namespace TavrelGames::Aerowisp::Data

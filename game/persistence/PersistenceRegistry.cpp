/*
 * Adds SavegameHandler, the folder's one registered component type, to the caller's registry.
 */
#include "game/persistence/PersistenceRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/persistence/SavegameHandler.h"

namespace TavrelGames::Aerowisp::Data {

// Another component type needs its own Add call here.
void RegisterPersistenceTypes(engine::TypeRegistry& registry) { registry.Add<SavegameHandler>(); }

}  // namespace TavrelGames::Aerowisp::Data

/*
 * Makes the banner component known to the type registry it is given.
 */
#include "game/watch/WatchRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/watch/WatchBanner.h"

namespace TavrelGames::Aerowisp::Watch {

void RegisterWatchTypes(engine::TypeRegistry& registry) { registry.Add<WatchBanner>(); }

}  // namespace TavrelGames::Aerowisp::Watch

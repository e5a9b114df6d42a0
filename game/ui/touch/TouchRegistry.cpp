/*
 * Makes the touch controls component known to the type registry it is given.
 */
#include "game/ui/touch/TouchRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/touch/TouchControls.h"

namespace TavrelGames::Aerowisp::UI {

void RegisterTouchTypes(engine::TypeRegistry& registry) { registry.Add<TouchControls>(); }

}  // namespace TavrelGames::Aerowisp::UI

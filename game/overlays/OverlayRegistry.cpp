/*
 * Adds the overlay handler, the only component type registered here, to the caller's registry.
 */
#include "game/overlays/OverlayRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/overlays/UiHandler.h"

namespace TavrelGames::UI {

void RegisterOverlayTypes(engine::TypeRegistry& registry) { registry.Add<UiHandler>(); }

}  // namespace TavrelGames::UI

/*
 * Adds InfoCanvasHandler, with the fields its Reflect names, to the given registry.
 */
#include "game/ui/info/InfoPanelRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/info/InfoCanvasHandler.h"

namespace TavrelGames::UI {

void RegisterInfoPanelTypes(engine::TypeRegistry& registry) { registry.Add<InfoCanvasHandler>(); }

}  // namespace TavrelGames::UI

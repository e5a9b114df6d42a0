/*
 * Adds InfoCanvasHandler to the registry, so that scene data can refer to it.
 */
#include "game/ui/info/InfoPanelTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ui/info/InfoCanvasHandler.h"

namespace TavrelGames::UI {

void RegisterInfoPanelTypes(engine::TypeRegistry& registry) { registry.Add<InfoCanvasHandler>(); }

}  // namespace TavrelGames::UI

/*
 * Makes destructible tiles usable in two steps: the component type goes into the given registry,
 * the tile kind registers itself statically.
 */
#include "game/tiles/TilesRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/tiles/DestructibleTile.h"
#include "game/tiles/DestructibleTileMap.h"

namespace Assets::TavrelGames::Aerowisp::Tiles {

void RegisterTilesTypes(engine::TypeRegistry& registry) {
  registry.Add<RuleTiles::DestructibleTileMap>();
  DestructibleTile::RegisterKind();
}

}  // namespace Assets::TavrelGames::Aerowisp::Tiles

/*
 * Sets up tile asset loading and the AutoTile kind, then adds the four tile component types to the
 * registry it is given.
 */
#include "engine/tiles/TileRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/AutoTile.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileAssets.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TilePainter.h"

namespace engine {

void RegisterTileTypes(TypeRegistry& registry) {
  RegisterTileAssetLoader();
  AutoTile::RegisterKind();
  registry.Add<Grid>();
  registry.Add<TileLayer>();
  registry.Add<TileCollider>();
  registry.Add<TilePainter>();
}

}  // namespace engine

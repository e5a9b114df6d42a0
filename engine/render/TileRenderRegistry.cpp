/*
 * Adds TileLayerRenderer to a registry unless it is already there.
 */
#include "engine/render/TileRenderRegistry.h"

#include "engine/render/TileLayerRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterTileRenderTypes(TypeRegistry& registry) {
  if (!registry.Find(typeid(TileLayerRenderer))) registry.Add<TileLayerRenderer>();
}

}  // namespace engine

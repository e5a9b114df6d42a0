#pragma once
// Registers TileLayerRenderer: the render folder's list, for the part built when the
// tiles folder is (aw_engine_render_tiles).

namespace engine {
class TypeRegistry;
void RegisterTileRenderTypes(TypeRegistry& registry);
}  // namespace engine

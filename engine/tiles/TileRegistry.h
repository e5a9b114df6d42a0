#pragma once
// Registers the tiles folder's component types (one list).

namespace engine {
class TypeRegistry;
void RegisterTileTypes(TypeRegistry& registry);
}  // namespace engine

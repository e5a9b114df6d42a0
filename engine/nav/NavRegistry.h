#pragma once
// Registers the nav folder's component types (one list).

namespace engine {
class TypeRegistry;
void RegisterNavTypes(TypeRegistry& registry);
}  // namespace engine

#pragma once
// The render folder's component types, registered in one list.

namespace engine {
class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace engine

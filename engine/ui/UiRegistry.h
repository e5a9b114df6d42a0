#pragma once
// The UI folder's component types, registered in one list.

namespace engine {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine

#pragma once
// The animation folder's component types, registered in one list.

namespace engine {
class TypeRegistry;
void RegisterAnimationTypes(TypeRegistry& registry);
}  // namespace engine

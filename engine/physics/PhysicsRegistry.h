#pragma once
// Registers the physics folder's component types (one list).

namespace engine {
class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace engine

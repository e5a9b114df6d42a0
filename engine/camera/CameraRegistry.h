#pragma once
// Registers the camera folder's component types (one list).

namespace engine {
class TypeRegistry;
void RegisterCameraTypes(TypeRegistry& registry);
}  // namespace engine

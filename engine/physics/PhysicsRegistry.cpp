/*
 * Adds the four concrete physics components to the type registry passed in; a new component type
 * needs its own Add call here.
 */
#include "engine/physics/PhysicsRegistry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Add<Rigidbody>();
  registry.Add<BoxCollider>();
  registry.Add<CircleCollider>();
  registry.Add<CharacterController>();
}

}  // namespace engine

/*
 * Adds Animator to the given registry unless it is already there, so repeated calls are fine.
 */
#include "engine/animation/AnimationRegistry.h"

#include "engine/animation/Animator.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
  if (!registry.Find(typeid(Animator))) registry.Add<Animator>();
}

}  // namespace engine

/*
 * Tests the shared handle at each call, since its object may be gone.
 */
#include "game/enemy/TransformGetter.h"

engine::Ref<engine::GameObject> TransformGetter::myTransform;

engine::Transform* TransformGetter::GetTargetTransform() {
  return myTransform ? &myTransform->transform() : nullptr;
}

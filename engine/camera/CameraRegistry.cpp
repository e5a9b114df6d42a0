/*
 * Adds the two camera component types to the TypeRegistry the caller passes in, FollowCamera
 * before CameraNoise.
 */
#include "engine/camera/CameraRegistry.h"

#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterCameraTypes(TypeRegistry& registry) {
  registry.Add<FollowCamera>();
  registry.Add<CameraNoise>();
}

}  // namespace engine

/*
 * Adds the render folder's component types to a registry once; finding SpriteRenderer, the first
 * one added, is taken to mean the whole list is in.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/ParallaxLayer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  if (registry.Find(typeid(SpriteRenderer))) return;
  registry.Add<SpriteRenderer>();
  registry.Add<Camera>();
  registry.Add<ParticleBurst>();
  registry.Add<ParallaxLayer>();
}

}  // namespace engine

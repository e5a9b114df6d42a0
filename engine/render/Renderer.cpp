/*
 * Keeps the set of active renderers and turns a sorting layer's name into its index. Activation
 * joins the set and then lets the subclass prepare its textures if a renderer exists.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/data/ProjectSettings.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
void Renderer::Reflect(TypeBuilder& t) {
  t.Field("sortingLayer", &Renderer::sortingLayer).Field("orderInLayer", &Renderer::orderInLayer);
}

int Renderer::SortingLayerIndex() const {
  // Looked up again only when the name changes; new project settings alone do not refresh the
  // index.
  if (!cached_ || cachedLayerName_ != sortingLayer) {
    cachedLayerName_ = sortingLayer;
    cachedLayerIndex_ = ProjectSettings::Current().SortingLayerIndex(sortingLayer).value_or(0);
    cached_ = true;
  }
  return cachedLayerIndex_;
}

const std::vector<Renderer*>& Renderer::Active() { return ActiveSet<Renderer>::members(); }

void Renderer::OnActivate() {
  static uint64_t next = 0;
  // Numbers start at 1, so 0 means never joined.
  if (membership_.Join()) activationIndex_ = ++next;
  if (const RenderModule* module = RenderModule::Current(); module && module->sdlRenderer()) Prepare(module->sdlRenderer());
}

void Renderer::OnDeactivate() { membership_.Leave(); }

}  // namespace engine

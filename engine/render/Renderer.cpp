#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/data/ProjectSettings.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

void Renderer::Reflect(TypeBuilder& t) {
  t.Field("sortingLayer", &Renderer::sortingLayer).Field("orderInLayer", &Renderer::orderInLayer);
}

int Renderer::SortingLayerIndex() const {
  if (!cached_ || cachedLayerName_ != sortingLayer) {
    cachedLayerName_ = sortingLayer;
    cachedLayerIndex_ = ProjectSettings::Current().SortingLayerIndex(sortingLayer).value_or(0);
    cached_ = true;
  }
  return cachedLayerIndex_;
}

const std::vector<Renderer*>& Renderer::Active() { return List(); }

void Renderer::OnActivate() {
  if (listed_) return;
  static uint64_t next = 0;
  activationIndex_ = ++next;
  List().push_back(this);
  listed_ = true;
}

void Renderer::OnDeactivate() {
  if (!listed_) return;
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

void Renderer::OnDestroy() { Renderer::OnDeactivate(); }

Renderer::~Renderer() { Renderer::OnDeactivate(); }

}  // namespace engine

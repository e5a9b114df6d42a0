#include "engine/ui/DisplayLayer.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {
std::vector<DisplayLayer*>& List() {
  static std::vector<DisplayLayer*> list;
  return list;
}
void Collect(const GameObject& o, std::vector<UiRect*>& out) {
  if (!o.activeInHierarchy()) return;
  for (UiRect* r : o.GetComponents<UiRect>())
    if (r->enabled()) out.push_back(r);
  for (GameObject* child : o.children()) Collect(*child, out);
}
}  // namespace

void DisplayLayer::Reflect(TypeBuilder& t) {
  t.Field("sortOrder", &DisplayLayer::sortOrder).Field("followsWorldPosition", &DisplayLayer::followsWorldPosition);
}

std::vector<DisplayLayer*> DisplayLayer::Sorted() {
  std::vector<DisplayLayer*> sorted;
  for (DisplayLayer* l : List())
    if (l->isActiveAndEnabled()) sorted.push_back(l);
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  return sorted;
}

std::vector<UiRect*> DisplayLayer::Widgets() const {
  std::vector<UiRect*> out;
  Collect(gameObject(), out);
  return out;
}

void DisplayLayer::OnActivate() {
  if (!listed_) List().push_back(this);
  listed_ = true;
}
void DisplayLayer::OnDeactivate() {
  std::erase(List(), this);
  listed_ = false;
}
void DisplayLayer::OnDestroy() { DisplayLayer::OnDeactivate(); }
DisplayLayer::~DisplayLayer() { DisplayLayer::OnDeactivate(); }

}  // namespace engine

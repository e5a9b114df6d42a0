/*
 * Active display layers share one set, joined on activation and left on deactivation; Sorted
 * orders its usable members for drawing, and Widgets walks one layer's object tree. Both build a
 * new list on each call.
 */
#include "engine/ui/DisplayLayer.h"

#include <algorithm>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {
void Collect(const GameObject& o, std::vector<UiRect*>& out) {
  // An inactive object ends the walk for its whole subtree, while a disabled widget drops only
  // itself.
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
  for (DisplayLayer* l : ActiveSet<DisplayLayer>::members())
    if (l->isActiveAndEnabled()) sorted.push_back(l);
  // A stable sort keeps layers of equal sortOrder in the set's order.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  return sorted;
}

std::vector<UiRect*> DisplayLayer::Widgets() const {
  std::vector<UiRect*> out;
  Collect(gameObject(), out);
  return out;
}

void DisplayLayer::OnActivate() { membership_.Join(); }
void DisplayLayer::OnDeactivate() { membership_.Leave(); }

}  // namespace engine

#pragma once
// The root of a UI: the widgets of its object's hierarchy are drawn over the
// world in canvas space, depth first (a later sibling is on top). Display layers
// draw by sortOrder, higher on top; the topmost widget under a pointer wins.

#include <vector>

#include "engine/scene/ActiveSet.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeBuilder;
class UiRect;

class DisplayLayer : public Component {
 public:
  static constexpr const char* TypeName = "DisplayLayer";
  static void Reflect(TypeBuilder& t);

  int sortOrder = 0;
  // The layer's root rect is placed at its object's world position as the camera
  // sees it (labels over things in the world) instead of filling the canvas.
  bool followsWorldPosition = false;

  // Active layers, lowest sortOrder first (ties: activation order).
  static std::vector<DisplayLayer*> Sorted();
  // This layer's widgets on active objects, in draw order.
  std::vector<UiRect*> Widgets() const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ActiveSet<DisplayLayer>::Membership membership_{this};
};

}  // namespace engine

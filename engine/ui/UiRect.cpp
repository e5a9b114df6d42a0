/*
 * Computes a widget's canvas rectangle from its anchors, pivot, offset and size. Rect climbs
 * recursively through the parent rects to the display layer and stores nothing, so a changed field
 * or parent shows at the next call, and each call costs the whole climb.
 */
#include "engine/ui/UiRect.h"

#include "engine/render/RenderModule.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/DisplayLayer.h"

namespace engine {

void UiRect::Reflect(TypeBuilder& t) {
  t.Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta)
      .Field("raycastTarget", &UiRect::raycastTarget);
}

CanvasRect UiRect::Rect() const {
  CanvasRect parent;
  // The search starts at the parent object, so this rect is not taken as its own parent.
  GameObject* up = gameObject().parent();
  UiRect* parentRect = up ? up->GetComponentInParent<UiRect>() : nullptr;
  if (parentRect) {
    parent = parentRect->Rect();
  } else {
    RenderModule* render = RenderModule::Current();
    const DisplayLayer* layer = GetComponentInParent<DisplayLayer>();
    if (layer && layer->followsWorldPosition) {
      // A point, not an area: the rect's anchors meet at the projected position.
      const Vec2 world = layer->transform().position().xy();
      const Vec2 at = render ? render->WorldToCanvas(world) : world;
      // With zero size the anchors add nothing, leaving only the offset, pivot and sizeDelta.
      parent = {at.x, at.y, 0, 0};
    } else {
      parent = {0, 0, render ? static_cast<float>(render->canvasWidth()) : 1280.0f,
                render ? static_cast<float>(render->canvasHeight()) : 720.0f};
    }
  }
  // Work with y up from the parent's bottom, then flip into canvas space.
  const float minX = parent.w * anchorMin.x, maxX = parent.w * anchorMax.x;
  const float minY = parent.h * anchorMin.y, maxY = parent.h * anchorMax.y;
  // In a 1280 wide parent, anchors 0 to 1 with sizeDelta.x -40 give a width of 1240; with pivot
  // 0.5 and no offset, left is 640 - 620 = 20.
  const float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
  const float anchorX = minX + (maxX - minX) * pivot.x, anchorY = minY + (maxY - minY) * pivot.y;
  const float left = anchorX + anchoredPosition.x - pivot.x * w;
  const float bottom = anchorY + anchoredPosition.y - pivot.y * h;
  return {parent.x + left, parent.y + parent.h - bottom - h, w, h};
}

}  // namespace engine

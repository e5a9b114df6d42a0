#pragma once
// The rectangle of a widget in canvas pixels, laid out in its parent's rectangle
// (the nearest UiRect up the hierarchy, else the whole canvas of the display layer).
// Conventions as in the game's scene data: y up, (0, 0) is the parent's bottom-left.
//   anchorMin/anchorMax  0..1 of the parent; equal anchors give a fixed-size rect
//   pivot                0..1 of this rect, the point placed at the anchor
//   anchoredPosition     pixels from the anchor point to the pivot
//   sizeDelta            pixels: the size, minus the anchors' stretch
// Widgets derive from UiRect; the base draws nothing and catches no pointer.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderContext;
class TypeBuilder;

// Canvas pixels, top-left origin (as drawn).
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class UiRect : public Component {
 public:
  static constexpr const char* TypeName = "UiRect";
  static void Reflect(TypeBuilder& t);

  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;            // pixels
  Vec2 sizeDelta{100, 100};         // pixels
  bool raycastTarget = false;       // catches pointers (widgets that react set it)

  CanvasRect Rect() const;          // laid out now, in canvas pixels

  virtual void Draw(RenderContext&, const CanvasRect&) {}
  // Pointer moments, delivered to the topmost raycast target under the pointer.
  virtual void OnPointerDown(Vec2 /*canvas*/) {}
  virtual void OnPointerDrag(Vec2 /*canvas*/) {}
  // `inside`: released over this widget.
  virtual void OnPointerUp(Vec2 /*canvas*/, bool /*inside*/) {}
};

}  // namespace engine

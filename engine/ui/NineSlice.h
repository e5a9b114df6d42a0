#pragma once
// Interface pictures stretched to any rectangle: a sprite with a border keeps its
// corners at 1:1, stretches its edges along one axis and its middle along both
// (borders shrink evenly when the rectangle is smaller than they are); a sprite
// without one is stretched as a whole.

#include "engine/ui/UiRect.h"

namespace engine {

struct Color;
struct Sprite;

// The nine parts' canvas rectangles in drawing order (rows from the top), edges rounded
// to whole pixels so that neighbours meet without gaps; parts of no size are empty.
struct SliceLayout {
  CanvasRect parts[9];
};
SliceLayout LayOutSlices(const Sprite& sprite, const CanvasRect& rect);

void DrawSliced(RenderContext& context, const Sprite& sprite, const CanvasRect& rect, Color tint);

}  // namespace engine

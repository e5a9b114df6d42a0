/*
 * Draws a sprite into a rectangle as nine parts. Four edges per axis, worked out once on the
 * canvas and once in the picture, bound three bands each, and the same row and column pick a
 * canvas part and its source. A sprite without a border is drawn in one piece.
 */
#include "engine/ui/NineSlice.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Canvas edges of the three bands along one axis: start, two cuts, end.
void Cuts(float start, float length, float before, float after, float out[4]) {
  // Both borders shrink by one factor: length 30 with borders 20 and 40 gives 0.5, so from start 0
  // the edges are 0, 10, 10, 30 and the middle band is empty. The second test avoids dividing by
  // zero when length is negative and there are no borders.
  const float shrink = before + after > length && before + after > 0 ? length / (before + after) : 1.0f;
  out[0] = std::round(start);
  out[1] = std::round(start + before * shrink);
  out[2] = std::round(start + length - after * shrink);
  out[3] = std::round(start + length);
}

// Picture edges of the three bands along one axis.
void SourceCuts(int start, int length, int before, int after, int out[4]) {
  // These cuts never shrink, so in a small rectangle the full corner is squeezed into its smaller
  // part.
  out[0] = start, out[1] = start + before, out[2] = start + length - after, out[3] = start + length;
}

}  // namespace

SliceLayout LayOutSlices(const Sprite& sprite, const CanvasRect& rect) {
  const SliceBorder& b = sprite.border;
  float xs[4], ys[4];
  Cuts(rect.x, rect.w, static_cast<float>(b.left), static_cast<float>(b.right), xs);
  Cuts(rect.y, rect.h, static_cast<float>(b.top), static_cast<float>(b.bottom), ys);  // canvas y runs down
  SliceLayout layout;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      layout.parts[row * 3 + column] = {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
  return layout;
}

void DrawSliced(RenderContext& context, const Sprite& sprite, const CanvasRect& rect, Color tint) {
  if (!sprite.border.any()) {
    context.DrawSpriteRect(sprite, rect.x, rect.y, rect.w, rect.h, tint);
    return;
  }
  const SliceBorder& b = sprite.border;
  int sx[4], sy[4];
  SourceCuts(sprite.rect.x, sprite.rect.w, b.left, b.right, sx);
  SourceCuts(sprite.rect.y, sprite.rect.h, b.top, b.bottom, sy);  // picture rows run down too
  const SliceLayout layout = LayOutSlices(sprite, rect);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const CanvasRect& part = layout.parts[row * 3 + column];
      // Skips parts without area, such as the left column when the left border is 0.
      if (part.w <= 0 || part.h <= 0) continue;
      const PixelRect source{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
      context.DrawSpritePart(sprite, source, part.x, part.y, part.w, part.h, tint);
    }
}

}  // namespace engine

/*
 * Turns a value into the width of an overlay rectangle. SetWidth remembers the value and has
 * WidthFor work out the pixels. A fill reads its frame's remembered value, so the frame's SetWidth
 * must run first; a later change to the frame does not resize the fill.
 */
#include "game/character/RectTransformBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace TavrelGames::UI {

void RectTransformBar::Reflect(engine::TypeBuilder& t) {
  t.Field("bar", &RectTransformBar::bar)
      .Field("initialHeight", &RectTransformBar::initialHeight)
      .Field("pixelsPerUnit", &RectTransformBar::pixelsPerUnit)
      .Field("pixelsPerDoubling", &RectTransformBar::pixelsPerDoubling)
      .Field("baseValue", &RectTransformBar::baseValue)
      .Field("baseWidth", &RectTransformBar::baseWidth)
      .Field("maxWidth", &RectTransformBar::maxWidth)
      .Field("frame", &RectTransformBar::frame);
}

engine::UiRect* RectTransformBar::Bar() {
  if (!bar) bar = GetComponent<engine::UiRect>();
  return bar.get();
}

void RectTransformBar::OnCreate() {
  if (engine::UiRect* rect = Bar()) initialHeight = rect->sizeDelta.y;
}

void RectTransformBar::SetSize(float sizeNormalized) {
  if (engine::UiRect* rect = Bar()) rect->transform().SetLocalScale({sizeNormalized, 1, 0});
}

void RectTransformBar::SetWidth(float value) {
  engine::UiRect* rect = Bar();
  if (!rect) return;
  // Covers a width set before OnCreate has read the height, which would otherwise flatten the bar.
  if (initialHeight == 0) initialHeight = rect->sizeDelta.y;
  value_ = value;
  rect->sizeDelta = {WidthFor(value), initialHeight};
}

float RectTransformBar::WidthFor(float value) {
  float width = baseWidth + (value - baseValue) * pixelsPerUnit;
  // With baseValue 10, baseWidth 100 and 50 pixels per doubling, 40 is two doublings: 200 pixels.
  // Zero or less gives minus infinity, which the next line raises to 0.
  if (pixelsPerDoubling > 0 && baseValue > 0)
    width = baseWidth + std::log2(std::max(value, 0.0f) / baseValue) * pixelsPerDoubling;
  width = std::max(width, 0.0f);
  if (maxWidth > 0) width = std::min(width, maxWidth);
  RectTransformBar* outer = frame.get();
  engine::UiRect* outerRect = outer && outer != this ? outer->Bar() : nullptr;
  if (!outerRect) return width;
  // Laid out now, so the inset is the one drawn, wherever the two sit in the hierarchy.
  const engine::CanvasRect around = outerRect->Rect(), own = Bar()->Rect();
  const float inset = std::max(0.0f, own.x - around.x);
  const float inside = std::max(0.0f, around.w - 2 * inset);
  // A frame 200 wide with an inset of 4 leaves 192; value 5 against the frame's 20 fills 48.
  if (outer->value_ > 0) width = value / outer->value_ * inside;
  return std::clamp(width, 0.0f, inside);
}

}  // namespace TavrelGames::UI

/*
 * Maps a pointer's x position to a value in the slider's range and draws track, fill and handle
 * from that value. Presses and drags share one path into SetValue, which limits, rounds and
 * notifies.
 */
#include "engine/ui/UiSlider.h"

#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/NineSlice.h"

namespace engine {

void UiSlider::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  t.Field("minValue", &UiSlider::minValue)
      .Field("maxValue", &UiSlider::maxValue)
      .Field("wholeNumbers", &UiSlider::wholeNumbers)
      .Field("interactable", &UiSlider::interactable)
      .Field("trackSprite", &UiSlider::trackSprite)
      .Field("handleSprite", &UiSlider::handleSprite)
      .Field("fillColor", &UiSlider::fillColor)
      .Field("value", &UiSlider::value_);
}

void UiSlider::SetValue(float v) {
  // Ordered here because the range may run backwards, with minValue the larger.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

float UiSlider::normalizedValue() const {
  // An empty range would divide by zero.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void UiSlider::OnPointerDown(Vec2 p) { OnPointerDrag(p); }

void UiSlider::OnPointerDrag(Vec2 p) {
  if (!interactable) return;
  const CanvasRect r = Rect();
  // A drag past either end holds at that end. At x 50 of a width of 200, t is 0.25; a range of 0
  // to 10 gives 2.5, or 3 with whole numbers.
  const float t = r.w > 0 ? Clamp((p.x - r.x) / r.w, 0.0f, 1.0f) : 0;
  SetValue(minValue + (maxValue - minValue) * t);
}

void UiSlider::Draw(RenderContext& context, const CanvasRect& r) {
  const float trackH = std::max(6.0f, r.h * 0.3f), trackY = r.y + (r.h - trackH) / 2;
  // Clamped again because the range fields can change without value_ being adjusted.
  const float t = Clamp(normalizedValue(), 0.0f, 1.0f);
  if (trackSprite)
    DrawSliced(context, *trackSprite.get(), {r.x, trackY, r.w, trackH}, Color::White());
  else
    context.FillRect(r.x, trackY, r.w, trackH, {0.35f, 0.35f, 0.42f, 1});
  context.FillRect(r.x, trackY, r.w * t, trackH, interactable ? fillColor : Color{0.5f, 0.5f, 0.5f, 1});
  // Centred on the end of the fill, so it reaches half its width past the track at 0 and 1.
  const float handle = r.h, hx = r.x + r.w * t - handle / 2;
  if (handleSprite)
    context.DrawSpriteRect(*handleSprite.get(), hx, r.y, handle, handle, Color::White());
  else
    context.FillRect(hx, r.y, handle, handle, Color::White());
}

}  // namespace engine

/*
 * Draws a sprite or a plain colour and fades its opacity: FadeTo records start, target and
 * duration, and OnFrame counts the time down and updates color.a.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/RenderContext.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/NineSlice.h"

namespace engine {

void UiImage::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  t.Field("sprite", &UiImage::sprite).Field("color", &UiImage::color);
}

void UiImage::FadeTo(float alpha, float seconds) {
  // Setting at once also ends a running fade and keeps a zero fadeTotal_ out of OnFrame's
  // division.
  if (seconds <= 0) {
    color.a = alpha;
    fadeLeft_ = 0;
    return;
  }
  // Starting from the current opacity lets a new fade take over a running one without a jump.
  fadeFrom_ = color.a;
  fadeTo_ = alpha;
  fadeLeft_ = fadeTotal_ = seconds;
}

void UiImage::OnFrame() {
  if (fadeLeft_ <= 0) return;
  fadeLeft_ -= Time::DeltaTime();
  if (fadeLeft_ <= 0) {
    fadeLeft_ = 0;
    color.a = fadeTo_;
  } else {
    // Fading 1 to 0 over 2 seconds with 0.5 left gives 1 - 0.25 = 0.75 of the way, so alpha 0.25.
    color.a = Lerp(fadeFrom_, fadeTo_, 1 - fadeLeft_ / fadeTotal_);
  }
}

void UiImage::Draw(RenderContext& context, const CanvasRect& r) {
  if (sprite)
    DrawSliced(context, *sprite.get(), r, color);
  else
    context.FillRect(r.x, r.y, r.w, r.h, color);
}

}  // namespace engine

/*
 * Rasterises a widget's text into a cached texture and places it in the rectangle. DrawAlignedText
 * reads the texture's size to align it, so the caller must Set the texture first, as UiText::Draw
 * does.
 */
#include "engine/ui/UiText.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void UiText::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  t.Field("text", &UiText::text)
      .Field("fontSize", &UiText::fontSize)
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Field("font", &UiText::font)
      .Field("wordWrap", &UiText::wordWrap)
      .Field("outlineColor", &UiText::outlineColor);
}

void DrawAlignedText(RenderContext& context, TextTexture& texture, const CanvasRect& r, TextAlignment alignment,
                     float padding, Color outline) {
  float x = r.x + padding;
  // Centring ignores the padding: a 120 wide texture in a 200 wide rect starts 40 in.
  if (alignment == TextAlignment::Center) x = r.x + (r.w - texture.width()) / 2;
  if (alignment == TextAlignment::Right) x = r.x + r.w - padding - texture.width();
  const float y = r.y + (r.h - texture.height()) / 2;
  if (outline.a > 0) {
    constexpr float kRim = 2;  // canvas pixels
    // Eight shifted copies in the outline colour form the rim; the text itself is drawn last, so
    // it lies on top.
    for (const Vec2 offset : {Vec2{-kRim, 0}, Vec2{kRim, 0}, Vec2{0, -kRim}, Vec2{0, kRim}, Vec2{-kRim, -kRim},
                              Vec2{kRim, -kRim}, Vec2{-kRim, kRim}, Vec2{kRim, kRim}})
      texture.Draw(context, x + offset.x, y + offset.y, outline);
  }
  texture.Draw(context, x, y);
}

void UiText::Draw(RenderContext& context, const CanvasRect& r) {
  // A width of 0 is passed when wordWrap is off.
  texture_.Set(text, fontSize, color, font, wordWrap ? static_cast<int>(r.w) : 0, alignment);
  DrawAlignedText(context, texture_, r, alignment, 0, outlineColor);
}

}  // namespace engine

#include "engine/ui/UiText.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void UiText::Reflect(TypeBuilder& t) {
  UiRect::Reflect(t);
  t.Field("text", &UiText::text)
      .Field("fontSize", &UiText::fontSize)
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Field("font", &UiText::font)
      .Field("wordWrap", &UiText::wordWrap);
}

void DrawAlignedText(RenderContext& context, TextTexture& texture, const CanvasRect& r, TextAlignment alignment,
                     float padding) {
  float x = r.x + padding;
  if (alignment == TextAlignment::Center) x = r.x + (r.w - texture.width()) / 2;
  if (alignment == TextAlignment::Right) x = r.x + r.w - padding - texture.width();
  texture.Draw(context, x, r.y + (r.h - texture.height()) / 2);
}

void UiText::Draw(RenderContext& context, const CanvasRect& r) {
  texture_.Set(text, fontSize, color, font, wordWrap ? static_cast<int>(r.w) : 0, alignment);
  DrawAlignedText(context, texture_, r, alignment);
}

}  // namespace engine

#include "engine/render/ParallaxLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

ParallaxCopies PlaceParallax(Vec2 anchor, Vec2 camera, float factor, float verticalFactor, float width,
                             float pivotFromLeft, float viewLeft, float viewRight) {
  ParallaxCopies copies;
  copies.y = anchor.y + camera.y * (1 - verticalFactor);
  if (!(width > 0) || !(viewRight >= viewLeft)) return copies;
  // Where one copy's left edge lies; the others are whole widths from it.
  const float edge = anchor.x + camera.x * (1 - factor) - pivotFromLeft;
  const float first = edge + std::floor((viewLeft - edge) / width) * width;
  const float needed = std::ceil((viewRight - first) / width);
  // Scene data may hold any factor or scale: nothing rather than garbage or a hang.
  if (!std::isfinite(first) || !std::isfinite(needed) || !std::isfinite(copies.y)) return copies;
  copies.firstX = first + pivotFromLeft;
  copies.count = static_cast<int>(std::clamp(needed, 1.0f, static_cast<float>(kMaxParallaxCopies)));
  return copies;
}

void ParallaxLayer::Reflect(TypeBuilder& t) {
  Renderer::Reflect(t);
  t.Field("sprite", &ParallaxLayer::sprite)
      .Field("factor", &ParallaxLayer::factor)
      .Field("verticalFactor", &ParallaxLayer::verticalFactor)
      .Field("color", &ParallaxLayer::color);
}

void ParallaxLayer::Prepare(SDL_Renderer* renderer) {
  if (sprite && sprite->image) sprite->image->Texture(renderer);
}

void ParallaxLayer::Draw(RenderContext& context) {
  if (!sprite) return;
  const Sprite& picture = *sprite.get();
  const Vec3 scale = transform().lossyScale();
  const float width = picture.sizeUnits().x * std::abs(scale.x);
  const float left = context.CanvasToWorld({0, 0}).x;
  const float right = context.CanvasToWorld({static_cast<float>(context.logicalWidth), 0}).x;
  const ParallaxCopies copies = PlaceParallax(transform().position().xy(), context.view.center, factor, verticalFactor,
                                              width, picture.pivot.x * width, left, right);
  const float height = picture.sizeUnits().y * std::abs(scale.y);
  const float top = context.WorldToCanvas({0, copies.y + (1 - picture.pivot.y) * height}).y;
  const float bottom = context.WorldToCanvas({0, copies.y - picture.pivot.y * height}).y;
  for (int i = 0; i < copies.count; ++i) {
    // Each copy reaches exactly to where the next begins, both edges rounded once, so that
    // neighbours meet without a gap at any zoom (a copy 85.3 pixels wide would otherwise
    // leave a one-pixel seam every third copy).
    const float leftEdge = copies.firstX - picture.pivot.x * width + i * width;
    const float x0 = std::round(context.WorldToCanvas({leftEdge, 0}).x);
    const float x1 = std::round(context.WorldToCanvas({leftEdge + width, 0}).x);
    context.DrawSpriteRect(picture, x0, top, x1 - x0, bottom - top, color);
  }
}

}  // namespace engine

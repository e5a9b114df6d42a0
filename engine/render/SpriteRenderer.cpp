/*
 * Turns the object's transform and the component's fields into one SpriteDraw per Draw call;
 * without a sprite nothing is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void SpriteRenderer::Reflect(TypeBuilder& t) {
  Renderer::Reflect(t);
  t.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color).Field("flipX", &SpriteRenderer::flipX)
      .Field("flash", &SpriteRenderer::flash);
}

void SpriteRenderer::Prepare(SDL_Renderer* renderer) {
  if (sprite && sprite->image) sprite->image->Texture(renderer);
}

void SpriteRenderer::Draw(RenderContext& context) {
  if (!sprite) return;
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  SpriteDraw draw;
  draw.position = t.position().xy();
  // The flip negates whatever scale the object has: a scale.x of -2 with flipX set gives 2, so the
  // two mirrorings cancel.
  draw.scale = {flipX ? -scale.x : scale.x, scale.y};
  draw.rotationDegrees = t.rotation();
  draw.tint = color;
  draw.flash = flash;
  context.DrawSprite(*sprite.get(), draw);
}

}  // namespace engine

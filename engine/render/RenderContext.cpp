#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/BlendedFill.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
uint32_t Argb(Color c) {
  return static_cast<uint32_t>(Byte(c.a)) << 24 | static_cast<uint32_t>(Byte(c.r)) << 16 |
         static_cast<uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
}

// Sizes within a hair of the source draw exactly 1:1 (SDL's software renderer
// copies unscaled rectangles several times faster than scaled ones).
int SnapSize(float drawn, int source) {
  return std::fabs(drawn - static_cast<float>(source)) < 0.01f ? source : static_cast<int>(std::lround(drawn));
}

void Prepare(SDL_Texture* texture, const Sprite& sprite, Color tint) {
  SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(texture, Byte(tint.a));
  SDL_SetTextureBlendMode(texture, sprite.opaque && tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Only SDL's software renderer stretches slowly; the others stretch on the graphics card.
bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The white silhouette drawn over the sprite for a hit flash (SDL's colour modulation
// can only darken, so white needs a texture of its own). Null when no flash is due.
SDL_Texture* PrepareFlash(SDL_Renderer* renderer, const Sprite& sprite, const SpriteDraw& draw, bool mirrored) {
  if (draw.flash <= 0) return nullptr;
  SDL_Texture* white = sprite.image->Texture(renderer, mirrored, true);
  if (!white) return nullptr;
  SDL_SetTextureColorMod(white, 255, 255, 255);
  SDL_SetTextureAlphaMod(white, Byte(Clamp(draw.flash, 0.0f, 1.0f) * draw.tint.a));
  SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
  return white;
}
}  // namespace

Vec2 RenderContext::WorldToCanvas(Vec2 world) const {
  return {(world.x - view.center.x) * view.pixelsPerUnit + logicalWidth * 0.5f,
          logicalHeight * 0.5f - (world.y - view.center.y) * view.pixelsPerUnit};
}

Vec2 RenderContext::CanvasToWorld(Vec2 canvas) const {
  return {(canvas.x - logicalWidth * 0.5f) / view.pixelsPerUnit + view.center.x,
          (logicalHeight * 0.5f - canvas.y) / view.pixelsPerUnit + view.center.y};
}

void RenderContext::DrawSprite(const Sprite& sprite, const SpriteDraw& draw) {
  if (!renderer || !sprite.image || draw.tint.a <= 0) return;
  const float factor = view.pixelsPerUnit / sprite.pixelsPerUnit;
  const int w = SnapSize(sprite.rect.w * factor * std::fabs(draw.scale.x), sprite.rect.w);
  const int h = SnapSize(sprite.rect.h * factor * std::fabs(draw.scale.y), sprite.rect.h);
  if (w <= 0 || h <= 0) return;
  const bool flipX = draw.scale.x < 0, flipY = draw.scale.y < 0;
  const float pivotX = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
  const float pivotY = flipY ? sprite.pivot.y : 1 - sprite.pivot.y;  // from the top in canvas space
  const Vec2 at = WorldToCanvas(draw.position);
  const float left = at.x - pivotX * w, top = at.y - pivotY * h;
  const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), w, h};
  // Cull what lies entirely off the canvas (rotation can only grow the box by sqrt 2).
  const int margin = draw.rotationDegrees != 0 ? (w + h) / 2 : 0;
  if (dst.x + w + margin < 0 || dst.y + h + margin < 0 || dst.x - margin > logicalWidth || dst.y - margin > logicalHeight)
    return;

  // The common case, unrotated at 1:1: only the visible part is copied, and a mirrored
  // sprite comes from the mirrored texture (SDL's software renderer flips slowly).
  const PixelRect& v = sprite.visible;
  if (draw.rotationDegrees == 0 && !flipY && w == sprite.rect.w && h == sprite.rect.h && v.w > 0) {
    SDL_Texture* texture = sprite.image->Texture(renderer, flipX);
    if (!texture) return;
    const int offsetX = flipX ? sprite.rect.x + sprite.rect.w - v.x - v.w : v.x - sprite.rect.x;
    const SDL_Rect src{flipX ? sprite.image->width() - v.x - v.w : v.x, v.y, v.w, v.h};
    const SDL_Rect part{dst.x + offsetX, dst.y + v.y - sprite.rect.y, v.w, v.h};
    Prepare(texture, sprite, draw.tint);
    ++drawCalls;
    SDL_RenderCopy(renderer, texture, &src, &part);
    if (SDL_Texture* white = PrepareFlash(renderer, sprite, draw, flipX)) {
      ++drawCalls;
      SDL_RenderCopy(renderer, white, &src, &part);
    }
    return;
  }

  SDL_Texture* texture = sprite.image->Texture(renderer);
  if (!texture) return;
  const SDL_Rect src{sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h};
  Prepare(texture, sprite, draw.tint);
  SDL_Texture* white = PrepareFlash(renderer, sprite, draw, false);
  if (!flipX && !flipY && draw.rotationDegrees == 0) {
    for (SDL_Texture* t : {texture, white})
      if (t) {
        ++drawCalls;
        SDL_RenderCopy(renderer, t, &src, &dst);
      }
    return;
  }
  const SDL_Point center{static_cast<int>(std::lround(pivotX * w)), static_cast<int>(std::lround(pivotY * h))};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  for (SDL_Texture* t : {texture, white})
    if (t) {
      ++drawCalls;
      SDL_RenderCopyEx(renderer, t, &src, &dst, -draw.rotationDegrees, &center, static_cast<SDL_RendererFlip>(flip));
    }
}

void RenderContext::DrawSpriteRect(const Sprite& sprite, float x, float y, float w, float h, Color tint) {
  DrawSpritePart(sprite, sprite.rect, x, y, w, h, tint);
}

void RenderContext::DrawSpritePart(const Sprite& sprite, const PixelRect& source, float x, float y, float w, float h,
                                   Color tint) {
  if (!renderer || !sprite.image || tint.a <= 0 || source.w <= 0 || source.h <= 0) return;
  const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), SnapSize(w, source.w),
                     SnapSize(h, source.h)};
  if (dst.w <= 0 || dst.h <= 0) return;
  const bool stretched = (dst.w != source.w || dst.h != source.h) && IsSoftware(renderer);
  // A swatch stretched over much of the screen: a filled rectangle blends several times faster.
  if (const auto uniform = stretched ? sprite.image->UniformColor(source) : std::nullopt) {
    const auto channel = [&](int shift) { return static_cast<float>((*uniform >> shift) & 0xFF) / 255.0f; };
    FillRect(static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h),
             {channel(16) * tint.r, channel(8) * tint.g, channel(0) * tint.b, channel(24) * tint.a});
    return;
  }
  SDL_Texture* texture = stretched ? sprite.image->StretchedTexture(renderer, source, dst.w, dst.h, Argb(tint))
                                   : sprite.image->Texture(renderer);
  if (!texture) return;
  const SDL_Rect src = stretched ? SDL_Rect{0, 0, dst.w, dst.h} : SDL_Rect{source.x, source.y, source.w, source.h};
  if (stretched) {
    Prepare(texture, sprite, Color::White());  // the tint is in the copy
    if (tint.a < 1) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else {
    Prepare(texture, sprite, tint);
  }
  ++drawCalls;
  SDL_RenderCopy(renderer, texture, &src, &dst);
}

void RenderContext::FillRect(float x, float y, float w, float h, Color color) {
  if (!renderer || color.a <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  const SDL_Rect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
                   static_cast<int>(std::lround(h))};
  ++drawCalls;
  constexpr int kLargeFill = 64 * 64;  // pixels; smaller fills (debris) are cheap either way
  if (color.a < 1 && r.w * r.h >= kLargeFill && IsSoftware(renderer) &&
      DrawBlendedFill(renderer, r, Argb(color) & 0xFFFFFFu, Byte(color.a)))
    return;
  SDL_RenderFillRect(renderer, &r);
}

}  // namespace engine

#include "engine/render/BlendedFill.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Image.h"

namespace engine {
namespace {

constexpr int kStripRows = 32;

struct Kept {
  SDL_Texture* texture = nullptr;
  uint64_t generation = 0;  // textures of an older renderer went with it
  int w = 0;
  uint32_t rgb = 0;
};

bool Fill(SDL_Texture* texture, uint32_t rgb) {
  void* pixels = nullptr;
  int pitch = 0, w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  // SDL's own fill is several times faster than a plain loop.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGB888);
  const bool filled = view && SDL_FillRect(view, nullptr, 0xFF000000u | rgb) == 0;
  SDL_FreeSurface(view);
  SDL_UnlockTexture(texture);
  return filled;
}

// The kept texture, at least `w` wide, of colour `rgb`.
SDL_Texture* Solid(SDL_Renderer* renderer, int w, uint32_t rgb) {
  static Kept kept;
  if (kept.generation != detail::RendererGeneration()) kept = {nullptr, detail::RendererGeneration()};
  if (kept.texture && w > kept.w) {
    SDL_DestroyTexture(kept.texture);
    kept.texture = nullptr;
  }
  if (!kept.texture) {
    // No alpha channel: the copy's alpha is the texture's alpha modulation alone.
    kept.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, kStripRows);
    if (!kept.texture) return nullptr;
    SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
    kept.w = w;
    kept.rgb = ~rgb;  // filled below
  }
  if (kept.rgb != rgb) {
    if (!Fill(kept.texture, rgb)) {
      SDL_DestroyTexture(kept.texture);
      kept.texture = nullptr;
      return nullptr;
    }
    kept.rgb = rgb;
  }
  return kept.texture;
}

}  // namespace

bool DrawBlendedFill(SDL_Renderer* renderer, const SDL_Rect& rect, uint32_t rgb, uint8_t alpha) {
  SDL_Texture* solid = Solid(renderer, rect.w, rgb);
  if (!solid) return false;
  SDL_SetTextureAlphaMod(solid, alpha);
  for (int y = 0; y < rect.h; y += kStripRows) {
    const int rows = std::min(kStripRows, rect.h - y);
    const SDL_Rect from{0, 0, rect.w, rows}, to{rect.x, rect.y + y, rect.w, rows};
    SDL_RenderCopy(renderer, solid, &from, &to);
  }
  return true;
}

}  // namespace engine

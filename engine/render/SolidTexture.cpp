#include "engine/render/SolidTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Image.h"

namespace engine {
namespace {

struct Kept {
  SDL_Texture* texture = nullptr;
  uint64_t generation = 0;  // textures of an older renderer went with it
  int w = 0, h = 0;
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

}  // namespace

SDL_Texture* SolidTexture(SDL_Renderer* renderer, int w, int h, uint32_t rgb) {
  static Kept kept;
  if (kept.generation != detail::RendererGeneration()) kept = {nullptr, detail::RendererGeneration()};
  if (kept.texture && (w > kept.w || h > kept.h)) {
    SDL_DestroyTexture(kept.texture);
    kept.texture = nullptr;
  }
  if (!kept.texture) {
    const int keptW = std::max(w, kept.w), keptH = std::max(h, kept.h);
    // No alpha channel: the copy's alpha is the texture's alpha modulation alone.
    kept.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, keptW, keptH);
    if (!kept.texture) return nullptr;
    SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
    kept.w = keptW, kept.h = keptH;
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

}  // namespace engine

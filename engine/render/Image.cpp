#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/data/DataError.h"

namespace engine {
namespace detail {
namespace {
uint64_t generation = 1;
}
uint64_t RendererGeneration() { return generation; }
void BumpRendererGeneration() { ++generation; }
}  // namespace detail

namespace {
uint32_t Alpha(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24;
}

// The pixels the texture is made from. SDL copies rows whose pitch is a multiple of
// 16 bytes with non-temporal stores, which bypass the cache and make small opaque
// sprites several times slower to draw; one spare column keeps the pitch off it.
SDL_Surface* TextureSource(SDL_Surface* picture, bool mirrored, bool silhouette) {
  const int spare = picture->w % 4 == 0 ? 1 : 0;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture->w + spare, picture->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < picture->h; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    if (mirrored)
      std::reverse_copy(from, from + picture->w, to);
    else
      std::memcpy(to, from, picture->w * sizeof(uint32_t));
    if (silhouette)
      for (int x = 0; x < picture->w; ++x) to[x] |= 0x00FFFFFFu;
  }
  return s;
}
}  // namespace

Image::Image(SDL_Surface* surface, std::string source) : surface_(surface), source_(std::move(source)) {}

Image::~Image() {
  // Textures of a renderer that still lives are freed; older ones went with their renderer.
  for (const CachedTexture& t : textures_)
    if (t.texture && t.generation == detail::RendererGeneration()) SDL_DestroyTexture(t.texture);
  SDL_FreeSurface(surface_);
}

std::shared_ptr<Image> Image::LoadFile(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) throw DataError("cannot read the picture \"" + file + "\": " + IMG_GetError());
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) throw DataError("cannot convert the picture \"" + file + "\": " + SDL_GetError());
  return std::make_shared<Image>(converted, file);
}

int Image::width() const { return surface_->w; }
int Image::height() const { return surface_->h; }

bool Image::Contains(const PixelRect& a) const {
  return a.x >= 0 && a.y >= 0 && a.w >= 0 && a.h >= 0 && a.x + a.w <= surface_->w && a.y + a.h <= surface_->h;
}

bool Image::IsOpaque(const PixelRect& a) const {
  if (!Contains(a)) return false;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x)
      if (Alpha(surface_, x, y) != 0xFF) return false;
  return true;
}

PixelRect Image::VisibleBounds(const PixelRect& a) const {
  if (!Contains(a)) return {};
  int left = a.x + a.w, right = a.x - 1, top = a.y + a.h, bottom = a.y - 1;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x)
      if (Alpha(surface_, x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < left) return {a.x, a.y, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

SDL_Texture* Image::Texture(SDL_Renderer* renderer, bool mirrored, bool silhouette) {
  if (!renderer) return nullptr;
  CachedTexture& cached = textures_[(mirrored ? 1 : 0) + (silhouette ? 2 : 0)];
  if (cached.texture && cached.generation == detail::RendererGeneration()) return cached.texture;
  cached.texture = nullptr;
  cached.generation = detail::RendererGeneration();
  if (SDL_Surface* source = TextureSource(surface_, mirrored, silhouette)) {
    cached.texture = SDL_CreateTextureFromSurface(renderer, source);
    SDL_FreeSurface(source);
  }
  if (cached.texture) {
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    // Pixel for pixel: a filtered picture blends its edges with its neighbours in the
    // sheet, and a stretched one (a dimming backdrop) fades out towards its sides.
    SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeNearest);
  }
  return cached.texture;
}

}  // namespace engine

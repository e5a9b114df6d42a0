#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/data/DataError.h"

namespace engine {
namespace detail {
namespace {
uint64_t generation = 1;
}
uint64_t RendererGeneration() { return generation; }
void BumpRendererGeneration() { ++generation; }
}  // namespace detail

Image::Image(SDL_Surface* surface, std::string source) : surface_(surface), source_(std::move(source)) {}

Image::~Image() {
  // A texture of a renderer that still lives is freed; older ones went with their renderer.
  if (texture_ && textureGeneration_ == detail::RendererGeneration()) SDL_DestroyTexture(texture_);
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

bool Image::IsOpaque(int x, int y, int w, int h) const {
  SDL_LockSurface(surface_);
  bool opaque = true;
  for (int row = y; row < y + h && opaque; ++row) {
    if (row < 0 || row >= surface_->h) continue;
    const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch);
    for (int col = x; col < x + w; ++col)
      if (col >= 0 && col < surface_->w && (pixels[col] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(surface_);
  return opaque;
}

SDL_Texture* Image::Texture(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  if (texture_ && textureGeneration_ == detail::RendererGeneration()) return texture_;
  texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
  textureGeneration_ = detail::RendererGeneration();
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}

}  // namespace engine

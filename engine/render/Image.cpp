#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {
namespace detail {
namespace {
// Starts above the 0 of a fresh CachedTexture, so an entry that was never filled cannot look
// current.
uint64_t generation = 1;
}
uint64_t RendererGeneration() { return generation; }
void BumpRendererGeneration() { ++generation; }
}  // namespace detail

namespace {
// Takes the top byte of a pixel, so the surface must be ARGB8888. Rows are stepped by pitch, in
// bytes, because they may be padded.
uint32_t Alpha(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24;
}

// A spare column keeps a texture's rows off a pitch that is a multiple of 16 bytes: SDL
// copies such rows with non-temporal stores, which bypass the cache and make small opaque
// sprites several times slower to draw.
int SpareColumn(int w) { return w % 4 == 0 ? 1 : 0; }

// The picture as drawn mirrored or as a white silhouette (the plain picture is uploaded
// as it is).
SDL_Surface* TextureSource(SDL_Surface* picture, bool mirrored, bool silhouette) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, SDL_PIXELFORMAT_ARGB8888);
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
// Nearest-pixel stretch with the sampling of SDL's scaling blitters (from the middle of
// each step) and their tint (each channel times the tint's over 255), so that the copy
// blended 1:1 looks as a stretched, tinted draw does. A fade tints anew every frame, so
// each source row is tinted once and a row that repeats one above it is copied.
void FillStretched(uint8_t* pixels, int pitch, SDL_Surface* picture, const PixelRect& a, int w, int h, uint32_t tint) {
  const uint32_t incX = (static_cast<uint32_t>(a.w) << 16) / w, incY = (static_cast<uint32_t>(a.h) << 16) / h;
  uint32_t table[4][256];
  for (int i = 0; i < 4; ++i)
    for (uint32_t v = 0; v < 256; ++v) table[i][v] = (v * ((tint >> (8 * i)) & 0xFF) / 255) << (8 * i);
  std::vector<uint32_t> tinted(a.w);
  const uint32_t* previous = nullptr;
  uint32_t previousY = UINT32_MAX, posY = incY / 2;
  for (int y = 0; y < h; ++y, posY += incY) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
    if ((posY >> 16) == previousY) {
      std::memcpy(row, previous, w * sizeof(uint32_t));
      continue;
    }
    previousY = posY >> 16;
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                         (a.y + previousY) * picture->pitch) + a.x;
    for (int x = 0; x < a.w; ++x) {
      const uint32_t c = from[x];
      tinted[x] = table[0][c & 0xFF] | table[1][(c >> 8) & 0xFF] | table[2][(c >> 16) & 0xFF] | table[3][c >> 24];
    }
    uint32_t posX = incX / 2;
    for (int x = 0; x < w; ++x, posX += incX) row[x] = tinted[posX >> 16];
    previous = row;
  }
}
}  // namespace

Image::Image(SDL_Surface* surface, std::string source, SDL_Surface* pixelsOwner)
    : surface_(surface), pixelsOwner_(pixelsOwner), source_(std::move(source)) {}

Image::~Image() {
  // Textures of a renderer that still lives are freed; older ones went with their renderer.
  for (const CachedTexture& t : textures_)
    if (t.texture && t.generation == detail::RendererGeneration()) SDL_DestroyTexture(t.texture);
  for (const Stretched& t : stretched_)
    if (t.cached.texture && t.cached.generation == detail::RendererGeneration()) SDL_DestroyTexture(t.cached.texture);
  SDL_FreeSurface(surface_);
  SDL_FreeSurface(pixelsOwner_);
}

std::shared_ptr<Image> Image::LoadFile(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) throw DataError("cannot read the picture \"" + file + "\": " + IMG_GetError());
  // A PNG with alpha, as SDL_image reads it: red and blue swapped where they lie, rather
  // than a converted copy of the whole picture (as many pixels again zeroed and blitted).
  if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888) {
    for (int y = 0; y < loaded->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(loaded->pixels) + y * loaded->pitch);
      // A B G R, byte-swapped, is R G B A; rotated right by a byte, A R G B.
      for (int x = 0; x < loaded->w; ++x) row[x] = std::rotr(__builtin_bswap32(row[x]), 8);
    }
    if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32, loaded->pitch,
                                                               SDL_PIXELFORMAT_ARGB8888))
      return std::make_shared<Image>(view, file, loaded);
    SDL_FreeSurface(loaded);
    throw DataError("cannot convert the picture \"" + file + "\": " + SDL_GetError());
  }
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

// An empty area inside the picture counts as opaque; an area reaching outside does not.
bool Image::IsOpaque(const PixelRect& a) const {
  if (!Contains(a)) return false;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x)
      if (Alpha(surface_, x, y) != 0xFF) return false;
  return true;
}

PixelRect Image::VisibleBounds(const PixelRect& a) const {
  if (!Contains(a)) return {};
  // The bounds start inverted, so the first visible pixel sets all four. If there is none, right
  // stays below left.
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

std::optional<uint32_t> Image::UniformColor(const PixelRect& a) const {
  constexpr int kLargest = 32 * 32;  // a swatch; larger areas are pictures, not worth the scan
  if (!Contains(a) || a.w <= 0 || a.h <= 0 || a.w * a.h > kLargest) return std::nullopt;
  const auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch); };
  const uint32_t first = row(a.y)[a.x];
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x)
      if (row(y)[x] != first) return std::nullopt;
  return first;
}

SDL_Texture* Image::Texture(SDL_Renderer* renderer, bool mirrored, bool silhouette) {
  if (!renderer) return nullptr;
  CachedTexture& cached = textures_[(mirrored ? 1 : 0) + (silhouette ? 2 : 0)];
  if (cached.texture && cached.generation == detail::RendererGeneration()) return cached.texture;
  cached.texture = nullptr;
  cached.generation = detail::RendererGeneration();
  // Uploaded from the picture itself where it is drawn as it is: no copy of it to make.
  SDL_Surface* source = mirrored || silhouette ? TextureSource(surface_, mirrored, silhouette) : surface_;
  if (!source) return nullptr;
  cached.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     source->w + SpareColumn(source->w), source->h);
  const SDL_Rect picture{0, 0, source->w, source->h};
  if (cached.texture && SDL_UpdateTexture(cached.texture, &picture, source->pixels, source->pitch) != 0) {
    SDL_DestroyTexture(cached.texture);
    cached.texture = nullptr;
  }
  if (source != surface_) SDL_FreeSurface(source);
  if (cached.texture) {
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    // Pixel for pixel: a filtered picture blends its edges with its neighbours in the
    // sheet, and a stretched one (a dimming backdrop) fades out towards its sides.
    SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeNearest);
  }
  return cached.texture;
}

SDL_Texture* Image::StretchedTexture(SDL_Renderer* renderer, const PixelRect& area, int w, int h, uint32_t tint) {
  if (!renderer || w <= 0 || h <= 0 || !Contains(area) || area.w <= 0 || area.h <= 0) return nullptr;
  const uint64_t now = detail::RendererGeneration();
  auto same = [&](const Stretched& t) {
    return t.w == w && t.h == h && t.area.x == area.x && t.area.y == area.y && t.area.w == area.w && t.area.h == area.h;
  };
  auto it = std::find_if(stretched_.begin(), stretched_.end(), same);
  const bool kept = it != stretched_.end() && it->cached.texture && it->cached.generation == now;
  if (kept && it->tint == tint) {
    it->lastUse = ++stretchUses_;
    return it->cached.texture;
  }
  if (it == stretched_.end()) {
    if (stretched_.size() >= kStretchedKept) {
      it = std::min_element(stretched_.begin(), stretched_.end(),
                            [](const Stretched& a, const Stretched& b) { return a.lastUse < b.lastUse; });
      if (it->cached.texture && it->cached.generation == now) SDL_DestroyTexture(it->cached.texture);
      it->cached.texture = nullptr;
    } else {
      it = stretched_.emplace(stretched_.end());
    }
  }
  // Filled in place (the software renderer's streaming texture is its own pixels): no
  // picture of the size to make and copy.
  if (!kept) {
    it->cached = {SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w + SpareColumn(w), h),
                  now};
    if (!it->cached.texture) return nullptr;
    SDL_SetTextureBlendMode(it->cached.texture, SDL_BLENDMODE_BLEND);
  }
  void* pixels = nullptr;
  int pitch = 0;
  const SDL_Rect drawn{0, 0, w, h};
  if (SDL_LockTexture(it->cached.texture, &drawn, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(it->cached.texture);
    it->cached.texture = nullptr;
    return nullptr;
  }
  FillStretched(static_cast<uint8_t*>(pixels), pitch, surface_, area, w, h, tint);
  SDL_UnlockTexture(it->cached.texture);
  it->area = area;
  it->w = w;
  it->h = h;
  it->tint = tint;
  it->lastUse = ++stretchUses_;
  return it->cached.texture;
}

}  // namespace engine

#include "bench/render/RawSdlFrame.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {
namespace {
// SDL_image and SDL_ttf report through SDL's error string too, so this serves their calls as well.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Adding 0.5 before the cast rounds to nearest: 0.75 gives 191.25, then 191.75, then 191. Values
// outside 0..1 are clamped first, so the cast cannot overflow.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// With `white`, the picture's silhouette: every pixel white, its opacity kept (the hit flash).
SDL_Texture* LoadTexture(SDL_Renderer* renderer, const char* path, bool white = false) {
  SDL_Surface* loaded = IMG_Load(path);
  Require(loaded, path);
  // One known format, whatever the file holds: the whitening below relies on 32-bit pixels with
  // alpha in the top byte.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  Require(converted, "picture conversion");
  if (white)
    for (int y = 0; y < converted->h; ++y) {
      // The pitch is in bytes and may exceed width times 4, so each row is found through it.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) + y * converted->pitch);
      // For example 0x80123456 becomes 0x80FFFFFF.
      for (int x = 0; x < converted->w; ++x) row[x] |= 0x00FFFFFFu;
    }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
  SDL_FreeSurface(converted);
  Require(texture, "texture");
  return texture;
}

// Returns a copy of the entries, since the parsed document is a temporary. A file that cannot be
// opened or parsed ends in a JSON exception.
nlohmann::json AtlasEntries(const char* path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in).at("sprites");
}
}  // namespace

RawSdlFrame::RawSdlFrame(const FrameLayout& layout) {
  target_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  Require(target_, "surface");
  renderer_ = SDL_CreateSoftwareRenderer(target_);
  Require(renderer_, "software renderer");

  atlas_ = LoadTexture(renderer_, AW_ASSET_DIR "/demo/atlas.png");
  backdrop_ = LoadTexture(renderer_, AW_ASSET_DIR "/Sprites/MeadowBackdrop.png");
  SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_BLEND);
  const nlohmann::json backdropEntries = AtlasEntries(AW_ASSET_DIR "/Sprites/MeadowBackdrop.json");
  for (const PictureQuad& q : layout.backdropQuads) {
    const auto& r = backdropEntries.at(q.name).at("rect");
    backdropQuads_.push_back({r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>(), 0, 0, false, false, 0});
    backdropRects_.push_back(q);
  }

  const nlohmann::json entries = AtlasEntries(AW_ASSET_DIR "/demo/atlas.json");
  for (const SpriteQuad& q : layout.sprites) {
    const auto& r = entries.at(q.name).at("rect");
    quads_.push_back({r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>(), q.left, q.top, q.mirrored,
                      q.opaque, Byte(q.flash)});
  }
  whiteAtlas_ = LoadTexture(renderer_, AW_ASSET_DIR "/demo/atlas.png", true);
  SDL_SetTextureBlendMode(whiteAtlas_, SDL_BLENDMODE_BLEND);

  for (const DebrisSquares& d : layout.debrisSquares) {
    Debris debris{{Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a)}, {}};
    for (const PictureQuad& q : d.squares) debris.rects.push_back({q.left, q.top, q.width, q.height});
    debris_.push_back(std::move(debris));
  }

  effects_ = LoadTexture(renderer_, AW_ASSET_DIR "/Sprites/Effects.png");
  SDL_SetTextureBlendMode(effects_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(effects_, Byte(layout.hurtEdge.alpha));
  const nlohmann::json effectEntries = AtlasEntries(AW_ASSET_DIR "/Sprites/Effects.json");
  // Each band stretched and faded once into a texture of its drawn size, then blended 1:1
  // every frame: SDL's software renderer blends a plain copy several times faster than
  // it stretches, fades and blends in one go.
  SDL_SetTextureBlendMode(effects_, SDL_BLENDMODE_NONE);
  for (const PictureQuad& q : layout.hurtEdge.bands) {
    const auto& r = effectEntries.at(q.name).at("rect");
    const SDL_Rect source{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
    SDL_Texture* band = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, q.width, q.height);
    Require(band, "band texture");
    SDL_SetRenderTarget(renderer_, band);
    SDL_RenderCopy(renderer_, effects_, &source, nullptr);
    SDL_SetTextureBlendMode(band, SDL_BLENDMODE_BLEND);
    edgeBands_.push_back(band);
    edgeRects_.push_back({q.left, q.top, q.width, q.height});
  }
  SDL_SetRenderTarget(renderer_, nullptr);

  Require(TTF_WasInit() || TTF_Init() == 0, "SDL_ttf");
  TTF_Font* font = TTF_OpenFont(AW_ASSET_DIR "/fonts/DejaVuSans.ttf", kTextPoints);
  Require(font, "font");
  for (const TextQuad& q : layout.texts) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, q.text.c_str(), SDL_Color{255, 255, 255, 255});
    Require(s, "text");
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Require(t, "text texture");
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Vertically centred in the widget box, as the text widget places it.
    const int top = static_cast<int>(std::lround(q.top + (kTextHeight - s->h) / 2.0f));
    texts_.push_back({t, q.left, top, s->w, s->h});
    SDL_FreeSurface(s);
  }
  TTF_CloseFont(font);
}

RawSdlFrame::~RawSdlFrame() {
  for (const Text& t : texts_) SDL_DestroyTexture(t.texture);
  if (atlas_) SDL_DestroyTexture(atlas_);
  if (whiteAtlas_) SDL_DestroyTexture(whiteAtlas_);
  for (SDL_Texture* band : edgeBands_) SDL_DestroyTexture(band);
  if (effects_) SDL_DestroyTexture(effects_);
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

void RawSdlFrame::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  for (size_t i = 0; i < backdropQuads_.size(); ++i) {
    const Quad& q = backdropQuads_[i];
    const PictureQuad& to = backdropRects_[i];
    const SDL_Rect src{q.srcX, q.srcY, q.w, q.h}, dst{to.left, to.top, to.width, to.height};
    SDL_RenderCopy(renderer_, backdrop_, &src, &dst);
  }
  for (const Quad& q : quads_) {
    const SDL_Rect src{q.srcX, q.srcY, q.w, q.h}, dst{q.left, q.top, q.w, q.h};
    SDL_SetTextureBlendMode(atlas_, q.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (SDL_Texture* t : {atlas_, q.flash > 0 ? whiteAtlas_ : nullptr}) {
      if (!t) continue;
      if (t == whiteAtlas_) SDL_SetTextureAlphaMod(whiteAtlas_, q.flash);
      if (q.mirrored)
        SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
      else
        SDL_RenderCopy(renderer_, t, &src, &dst);
    }
  }
  for (const Debris& d : debris_) {
    SDL_SetRenderDrawBlendMode(renderer_, d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
    SDL_RenderFillRects(renderer_, d.rects.data(), static_cast<int>(d.rects.size()));
  }
  for (size_t i = 0; i < edgeRects_.size(); ++i) SDL_RenderCopy(renderer_, edgeBands_[i], nullptr, &edgeRects_[i]);
  for (const Text& t : texts_) {
    const SDL_Rect dst{t.left, t.top, t.w, t.h};
    SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

std::vector<uint32_t> RawSdlFrame::Pixels() const {
  std::vector<uint32_t> pixels(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kCanvasWidth * 4);
  return pixels;
}

}  // namespace bench

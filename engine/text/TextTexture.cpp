#include "engine/text/TextTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace engine {

TextTexture::~TextTexture() {
  if (texture_ && generation_ == detail::RendererGeneration()) SDL_DestroyTexture(texture_);
}

void TextTexture::Set(const std::string& text, int pointSize, Color color, const std::string& font) {
  color_ = color;
  if (text == text_ && pointSize == pointSize_ && font == font_) return;
  text_ = text;
  pointSize_ = pointSize;
  font_ = font;
  dirty_ = true;
  Fonts::Measure(font_, pointSize_, text_, width_, height_);
}

void TextTexture::Rebuild(RenderContext& context) {
  if (texture_ && generation_ == detail::RendererGeneration()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  generation_ = detail::RendererGeneration();
  dirty_ = false;
  TTF_Font* font = Fonts::Get(font_, pointSize_);
  if (!font || text_.empty() || !context.renderer) return;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text_.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return;
  ++renderCount_;
  width_ = surface->w;
  height_ = surface->h;
  texture_ = SDL_CreateTextureFromSurface(context.renderer, surface);
  SDL_FreeSurface(surface);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

void TextTexture::Draw(RenderContext& context, float x, float y) {
  if (!context.renderer) return;
  if (dirty_ || generation_ != detail::RendererGeneration()) Rebuild(context);
  if (!texture_ || color_.a <= 0) return;
  auto byte = [](float v) { return static_cast<Uint8>(Clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  // Colour is a modulation of the white glyphs, so a colour change needs no new raster.
  SDL_SetTextureColorMod(texture_, byte(color_.r), byte(color_.g), byte(color_.b));
  SDL_SetTextureAlphaMod(texture_, byte(color_.a));
  const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), width_, height_};
  ++context.drawCalls;
  SDL_RenderCopy(context.renderer, texture_, nullptr, &dst);
}

}  // namespace engine

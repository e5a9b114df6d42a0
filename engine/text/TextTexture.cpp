/*
 * Lays out text, rasters it in white and draws it tinted. Set stores the text and its style and
 * has Layout break and measure it without a renderer; Draw calls Rebuild when the layout changed
 * or the renderer was replaced, then copies the cached texture to the render target.
 */
#include "engine/text/TextTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "engine/text/LineBreaking.h"

namespace engine {

TextTexture::~TextTexture() {
  // A texture dies with its renderer, so one from an earlier generation must not be destroyed
  // again.
  if (texture_ && generation_ == detail::RendererGeneration()) SDL_DestroyTexture(texture_);
}

void TextTexture::Set(const std::string& text, int pointSize, Color color, const std::string& font, int wrapWidth,
                      TextAlignment alignment) {
  color_ = color;
  if (text == text_ && pointSize == pointSize_ && font == font_ && wrapWidth == wrapWidth_ && alignment == alignment_)
    return;
  text_ = text;
  pointSize_ = pointSize;
  font_ = font;
  wrapWidth_ = wrapWidth;
  alignment_ = alignment;
  dirty_ = true;
  Layout();
}

void TextTexture::Layout() {
  auto widthOf = [this](std::string_view piece) {
    int w = 0, h = 0;
    Fonts::Measure(font_, pointSize_, std::string(piece), w, h);
    return static_cast<float>(w);
  };
  lines_ = BreakLines(text_, static_cast<float>(wrapWidth_), widthOf);
  width_ = 0;
  for (const std::string& line : lines_) width_ = std::max(width_, static_cast<int>(widthOf(line)));
  TTF_Font* font = Fonts::Get(font_, pointSize_);
  // From the top of the first line to the bottom of the last: 3 lines with a skip of 20 and a font
  // height of 18 give 20 * 2 + 18 = 58. BreakLines returns at least one line, so size() - 1 can't
  // wrap around.
  height_ = font ? TTF_FontLineSkip(font) * static_cast<int>(lines_.size() - 1) + TTF_FontHeight(font) : 0;
}

// One surface with every line placed by the alignment; nullptr when nothing is drawn.
SDL_Surface* TextTexture::RenderLines(TTF_Font* font) const {
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
  const int lineSkip = TTF_FontLineSkip(font);
  for (size_t i = 0; i < lines_.size(); ++i) {
    // An empty line draws nothing but keeps its place, since y comes from the index i.
    if (lines_[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) continue;
    int x = 0;
    // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
    if (alignment_ == TextAlignment::Center) x = (width_ - line->w) / 2;
    if (alignment_ == TextAlignment::Right) x = width_ - line->w;
    SDL_Rect at{x, static_cast<int>(i) * lineSkip, line->w, line->h};
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copy the glyphs' coverage as it is
    SDL_BlitSurface(line, nullptr, block, &at);
    SDL_FreeSurface(line);
  }
  return block;
}

void TextTexture::Rebuild(RenderContext& context) {
  if (texture_ && generation_ == detail::RendererGeneration()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  generation_ = detail::RendererGeneration();
  // Cleared before the early returns, so a text that can't be rendered isn't tried again on each
  // Draw.
  dirty_ = false;
  TTF_Font* font = Fonts::Get(font_, pointSize_);
  if (!font || text_.empty() || !context.renderer) return;
  SDL_Surface* surface = lines_.size() == 1
                             ? TTF_RenderUTF8_Blended(font, lines_.front().c_str(), SDL_Color{255, 255, 255, 255})
                             : RenderLines(font);
  if (!surface) return;
  ++renderCount_;
  // The surface's real size replaces the measured one, so that Draw copies the texture unscaled.
  width_ = surface->w;
  height_ = surface->h;
  texture_ = SDL_CreateTextureFromSurface(context.renderer, surface);
  SDL_FreeSurface(surface);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

void TextTexture::Draw(RenderContext& context, float x, float y) { Draw(context, x, y, color_); }

void TextTexture::Draw(RenderContext& context, float x, float y, Color tint) {
  if (!context.renderer) return;
  if (dirty_ || generation_ != detail::RendererGeneration()) Rebuild(context);
  if (!texture_ || tint.a <= 0) return;
  // Adding 0.5 rounds to the nearest value, as the cast truncates: 0.5 gives 127.5 + 0.5 = 128.
  auto byte = [](float v) { return static_cast<Uint8>(Clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  // Colour is a modulation of the white glyphs, so a colour change needs no new raster.
  SDL_SetTextureColorMod(texture_, byte(tint.r), byte(tint.g), byte(tint.b));
  SDL_SetTextureAlphaMod(texture_, byte(tint.a));
  const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), width_, height_};
  ++context.drawCalls;
  SDL_RenderCopy(context.renderer, texture_, nullptr, &dst);
}

}  // namespace engine

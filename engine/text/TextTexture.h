#pragma once
// A UTF-8 text drawn to a texture once and reused until the text, size, font,
// wrap width or alignment changes (a colour change needs no new raster). Lines
// break at "\n" and, with a wrap width, between words (see LineBreaking.h).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"
#include "engine/text/TextAlignment.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class RenderContext;

class TextTexture {
 public:
  TextTexture() = default;
  ~TextTexture();
  TextTexture(const TextTexture&) = delete;
  TextTexture& operator=(const TextTexture&) = delete;

  // wrapWidth <= 0: lines break only at "\n". `alignment` places each line in the block.
  void Set(const std::string& text, int pointSize, Color color, const std::string& font = kDefaultFont,
           int wrapWidth = 0, TextAlignment alignment = TextAlignment::Left);
  // Draws with the top-left at canvas (x, y), in the text's colour or in `tint`.
  void Draw(RenderContext& context, float x, float y);
  void Draw(RenderContext& context, float x, float y, Color tint);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // How many times the text was rasterised (tests and the benchmark check it).
  int renderCount() const { return renderCount_; }

 private:
  void Rebuild(RenderContext& context);
  SDL_Surface* RenderLines(TTF_Font* font) const;
  void Layout();
  std::string text_, font_ = kDefaultFont;
  std::vector<std::string> lines_;
  int pointSize_ = 24;
  int wrapWidth_ = 0;
  TextAlignment alignment_ = TextAlignment::Left;
  Color color_ = Color::White();
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  int renderCount_ = 0;
  bool dirty_ = true;
};

}  // namespace engine

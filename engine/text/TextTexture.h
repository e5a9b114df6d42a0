#pragma once
// A UTF-8 text drawn to a texture once and reused until the text, size, font or
// colour changes (text widgets whose text did not change are not rendered again).

#include <string>

#include "engine/core/Math.h"
#include "engine/text/Font.h"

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

  void Set(const std::string& text, int pointSize, Color color, const std::string& font = kDefaultFont);
  // Draws with the top-left at canvas (x, y).
  void Draw(RenderContext& context, float x, float y);
  int width() const { return width_; }
  int height() const { return height_; }
  // How many times the text was rasterised (tests and the benchmark check it).
  int renderCount() const { return renderCount_; }

 private:
  void Rebuild(RenderContext& context);
  std::string text_, font_ = kDefaultFont;
  int pointSize_ = 24;
  Color color_ = Color::White();
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  int renderCount_ = 0;
  bool dirty_ = true;
};

}  // namespace engine

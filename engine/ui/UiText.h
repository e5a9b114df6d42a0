#pragma once
// A UTF-8 text in the widget's rectangle; rasterised only when it changes. It
// breaks at "\n" and, with wordWrap, between words to fit the rectangle's width.

#include <string>

#include "engine/text/TextTexture.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiText : public UiRect {
 public:
  static constexpr const char* TypeName = "UiText";
  static void Reflect(TypeBuilder& t);

  std::string text;
  int fontSize = 24;              // points (canvas pixels at the design size)
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Center;  // horizontal, per line; the block is vertically centred
  bool wordWrap = false;
  // A dark rim around the letters keeps text readable over the bright world; alpha 0: none.
  Color outlineColor{0, 0, 0, 0};
  std::string font = kDefaultFont;

  void Draw(RenderContext& context, const CanvasRect& rect) override;
  const TextTexture& texture() const { return texture_; }

 private:
  TextTexture texture_;
};

// Draws `text` aligned in a rectangle with a cached texture (widgets share it).
void DrawAlignedText(RenderContext& context, TextTexture& texture, const CanvasRect& rect, TextAlignment alignment,
                     float padding = 0, Color outline = {0, 0, 0, 0});

}  // namespace engine

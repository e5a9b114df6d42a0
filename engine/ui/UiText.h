#pragma once
// A UTF-8 text in the widget's rectangle; rasterised only when it changes.

#include <string>

#include "engine/text/TextTexture.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class UiText : public UiRect {
 public:
  static constexpr const char* TypeName = "UiText";
  static void Reflect(TypeBuilder& t);

  std::string text;
  int fontSize = 24;              // points (canvas pixels at the design size)
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Center;  // horizontal; vertically centred
  std::string font = kDefaultFont;

  void Draw(RenderContext& context, const CanvasRect& rect) override;
  const TextTexture& texture() const { return texture_; }

 private:
  TextTexture texture_;
};

// Draws `text` aligned in a rectangle with a cached texture (widgets share it).
void DrawAlignedText(RenderContext& context, TextTexture& texture, const CanvasRect& rect, TextAlignment alignment,
                     float padding = 0);

}  // namespace engine

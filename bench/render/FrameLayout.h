#pragma once
// The benchmark frame, as canvas placements both drawing paths share: 920 opaque
// tiles covering the 1280 x 720 canvas, 580 blended sprites (every fourth mirrored)
// and 50 text widgets, all from the demo atlas and the bundled font.

#include <string>
#include <vector>

namespace bench {

inline constexpr int kCanvasWidth = 1280, kCanvasHeight = 720;
inline constexpr int kAtlasPixelsPerUnit = 32;  // the demo atlas; the camera matches it
inline constexpr int kTextWidth = 240, kTextHeight = 28, kTextPoints = 18;  // widget box, pixels

struct SpriteQuad {
  std::string name;  // entry of demo/atlas
  int left = 0, top = 0;  // canvas pixels of the drawn rectangle
  bool mirrored = false;
  bool opaque = false;
};

struct TextQuad {
  std::string text;  // UTF-8
  int left = 0, top = 0;  // canvas pixels of the widget box
};

struct FrameLayout {
  std::vector<SpriteQuad> sprites;  // in draw order
  std::vector<TextQuad> texts;
};

// The same layout on every call (a fixed seed).
FrameLayout MakeFrameLayout();

}  // namespace bench

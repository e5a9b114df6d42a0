#pragma once
// The benchmark frame, as canvas placements both drawing paths share: a level's
// backdrop (a sky gradient and three parallax layers from the meadow's backdrop
// atlas), 600 opaque tiles covering the canvas below the top
// 256 pixels, 580 blended sprites (every fourth mirrored) and 50 text widgets, from
// the demo atlas and the bundled font.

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

// A parallax layer as the engine gets it (world units; the camera sits at the origin)...
struct BackdropLayer {
  std::string name;  // entry of Sprites/MeadowBackdrop
  float factor = 0, anchorX = 0, anchorY = 0;
};

// ...and each of its copies on the canvas, for the raw loop.
struct BackdropQuad {
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;  // canvas pixels of the drawn rectangle
};

struct TextQuad {
  std::string text;  // UTF-8
  int left = 0, top = 0;  // canvas pixels of the widget box
};

struct FrameLayout {
  std::vector<BackdropLayer> backdrop;  // drawn first, back to front
  std::vector<BackdropQuad> backdropQuads;
  std::vector<SpriteQuad> sprites;  // in draw order
  std::vector<TextQuad> texts;
};

// The same layout on every call (a fixed seed).
FrameLayout MakeFrameLayout();

}  // namespace bench

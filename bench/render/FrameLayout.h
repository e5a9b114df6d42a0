#pragma once
// The benchmark frame, as canvas placements both drawing paths share: a level's
// backdrop (a sky gradient and three parallax layers from the meadow's backdrop
// atlas), 600 opaque tiles covering the canvas below the top
// 256 pixels, 580 blended sprites (every fourth mirrored, nine of them in a hit
// flash), three bursts of debris, 50 text widgets from the demo atlas and the
// bundled font, and the hurt screen edge at half strength over it all.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bench {

inline constexpr int kCanvasWidth = 1280, kCanvasHeight = 720;
inline constexpr int kAtlasPixelsPerUnit = 32;  // the demo atlas; the camera matches it
inline constexpr float kFrameSeconds = 1.0f / 30;
inline constexpr int kTextWidth = 240, kTextHeight = 28, kTextPoints = 18;  // widget box, pixels

struct SpriteQuad {
  std::string name;  // entry of demo/atlas
  int left = 0, top = 0;  // canvas pixels of the drawn rectangle
  bool mirrored = false;
  bool opaque = false;
  float flash = 0;  // 0..1: opacity of the white silhouette over it
};

// A parallax layer as the engine gets it (world units; the camera sits at the origin)...
struct BackdropLayer {
  std::string name;  // entry of Sprites/MeadowBackdrop
  float factor = 0, anchorX = 0, anchorY = 0;
};

// ...and each of its copies on the canvas, for the raw loop (a picture's place, stretched
// to the rectangle's size).
struct PictureQuad {
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;  // canvas pixels of the drawn rectangle
};

// Debris as the engine plays it (world units), `frames` frames of kFrameSeconds old.
struct DebrisBurst {
  uint64_t seed = 0;  // of the burst's own generator
  engine::Vec2 at;
  int count = 0, frames = 0;
  float minSpeed = 0, maxSpeed = 0, size = 0, gravity = 0, lifetimeSeconds = 0;
  engine::Color startColor;
  std::vector<engine::Color> gradient;
};

// A burst's squares on the canvas, for the raw loop; its particles are equally old,
// so they share one colour.
struct DebrisSquares {
  engine::Color color;
  std::vector<PictureQuad> squares;  // names unused
};

// The four bands of the hurt screen edge (entries of Sprites/Effects), for the raw loop.
struct HurtEdge {
  float bandFraction = 0.16f;  // of the canvas's height
  float alpha = 0.3f;          // half the glow's peak
  std::vector<PictureQuad> bands;
};

struct TextQuad {
  std::string text;  // UTF-8
  int left = 0, top = 0;  // canvas pixels of the widget box
};

struct FrameLayout {
  std::vector<BackdropLayer> backdrop;  // drawn first, back to front
  std::vector<PictureQuad> backdropQuads;
  std::vector<SpriteQuad> sprites;  // in draw order
  std::vector<DebrisBurst> debris;  // over the sprites
  std::vector<DebrisSquares> debrisSquares;
  std::vector<TextQuad> texts;
  HurtEdge hurtEdge;  // under the texts, as the level's interface has it
};

// The same layout on every call (a fixed seed).
FrameLayout MakeFrameLayout();

}  // namespace bench

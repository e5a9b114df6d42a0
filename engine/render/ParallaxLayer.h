#pragma once
// A background picture that repeats sideways and follows the camera by a factor, so that
// layers further back seem to move slower: factor 0 stays fixed on the screen (a sky),
// 1 moves with the world (the play layer), values between lag behind it.
//
//   {"type": "ParallaxLayer", "fields": {"sprite": "Sprites/MeadowBackdrop#middle", "factor": 0.5,
//                                        "verticalFactor": 0.2, "sortingLayer": "Background"}}
//
// The object's position is where the picture's pivot lies while the camera is at the origin;
// its scale scales the picture. Copies sit side by side across the whole view.

#include <vector>

#include "engine/data/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ParallaxCopies {
  float firstX = 0;  // pivot x of the left-most copy
  float y = 0;       // pivot y of every copy
  int count = 0;     // copies side by side, `width` apart
};

inline constexpr int kMaxParallaxCopies = 256;

// The copies of a picture `width` wide (its pivot `pivotFromLeft` in from its left edge)
// that cover [viewLeft, viewRight] for a camera at `camera`; none for values that are not
// finite, and at most kMaxParallaxCopies.
ParallaxCopies PlaceParallax(Vec2 anchor, Vec2 camera, float factor, float verticalFactor, float width,
                             float pivotFromLeft, float viewLeft, float viewRight);

class ParallaxLayer : public Renderer {
 public:
  static constexpr const char* TypeName = "ParallaxLayer";
  static void Reflect(TypeBuilder& t);

  AssetRef<Sprite> sprite;
  float factor = 0.5f;          // horizontal
  float verticalFactor = 1.0f;  // 1: keeps its height in the world
  Color color = Color::White();

  void Draw(RenderContext& context) override;
  void Prepare(SDL_Renderer* renderer) override;
};

}  // namespace engine

#pragma once
// A sprite: a rectangle of a picture, a pivot and its pixels per world unit.
//
// Asset paths (without extension, under the resource folder):
//   "demo/logo"        the whole picture demo/logo.png (pivot at its centre, 100 px/unit)
//   "demo/atlas#hero"  the entry "hero" of the atlas demo/atlas.json, whose picture is
//                      demo/atlas.png:
//     {"pixelsPerUnit": 100, "sprites": {"hero": {"rect": [x, y, w, h], "pivot": [0.5, 0]}}}
// Rect is in pixels from the picture's top-left; pivot is 0..1 from the rectangle's
// bottom-left (so [0.5, 0] is the middle of the bottom edge). A rect that leaves
// the picture is an error. An optional "border": [left, bottom, right, top] (pixels)
// marks the edges that keep their size when the interface stretches the sprite.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

// Picture pixels along each edge that a stretched interface picture keeps at 1:1.
struct SliceBorder {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
  std::shared_ptr<Image> image;
  PixelRect rect;
  PixelRect visible;           // the part of rect that is not fully transparent (drawn at 1:1)
  Vec2 pivot{0.5f, 0.5f};      // 0..1 of the rectangle, from its bottom-left
  float pixelsPerUnit = 100;   // picture pixels per world unit
  bool opaque = false;         // every pixel fully opaque: drawn without blending
  SliceBorder border;          // none: stretched as a whole
  std::string path;

  Vec2 sizeUnits() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

  // A sprite covering the whole picture.
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<Image> image, float pixelsPerUnit = 100);
};

// Registers the Image and Sprite loaders with engine::Assets (idempotent).
void RegisterRenderAssetLoaders();

}  // namespace engine

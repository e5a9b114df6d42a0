#pragma once
// Draws a sprite at its object's transform: tint colour, mirroring by a negative
// horizontal scale, rotation about z, sorting layer and order in layer, and a white
// flash over the picture (hit feedback).

#include "engine/data/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  static constexpr const char* TypeName = "SpriteRenderer";
  static void Reflect(TypeBuilder& t);

  AssetRef<Sprite> sprite;
  Color color = Color::White();  // tint, multiplied with the picture
  bool flipX = false;            // mirrors in addition to a negative scale
  float flash = 0;               // 0..1: opacity of a white silhouette drawn over the sprite

  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite.path = s ? s->path : std::string();
    sprite.asset = std::move(s);
  }
  void Draw(RenderContext& context) override;
  void Prepare(SDL_Renderer* renderer) override;
};

}  // namespace engine

#pragma once
// Draws the tile layer on the same object: each occupied cell's sprite (by the
// tile type's sprite path) with its pivot at the cell centre; cells off the
// camera's view are skipped. Sprites are looked up once per path.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

struct Sprite;

class TileLayerRenderer : public Renderer {
 public:
  static constexpr const char* TypeName = "Engine.Tiles.TileLayerRenderer";
  static void Reflect(TypeBuilder& t);

  Color color = Color::White();

  void Draw(RenderContext& context) override;
  void Prepare(SDL_Renderer* renderer) override;

 private:
  // The sprite of a path, read on first use (none when it cannot be read: logged once).
  const Sprite* SpriteFor(const std::string& path);
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine

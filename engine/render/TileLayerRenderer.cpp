/*
 * Draws the tile layer found on the same object, one sprite per cell that has a sprite path. Draw
 * skips cells well outside the view, while Prepare visits them all, so that scrolling later finds
 * the textures made. Both get their sprites from SpriteFor, which keeps them by path.
 */
#include "engine/render/TileLayerRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileLayer.h"

namespace engine {

void TileLayerRenderer::Reflect(TypeBuilder& t) {
  Renderer::Reflect(t);
  t.Field("color", &TileLayerRenderer::color);
}

void TileLayerRenderer::Draw(RenderContext& context) {
  const TileLayer* layer = GetComponent<TileLayer>();
  const Grid* grid = layer ? layer->grid() : nullptr;
  if (!layer || !grid) return;
  // World y grows upwards, so topLeft.y is the larger of the two y values.
  const Vec2 topLeft = context.CanvasToWorld({0, 0});
  const Vec2 bottomRight = context.CanvasToWorld({static_cast<float>(context.logicalWidth), static_cast<float>(context.logicalHeight)});
  // The test below uses cell centres, so a sprite larger than its cell needs some slack. Cells of
  // 1 x 0.5 give a margin of 2 world units on each side.
  const float margin = 2 * std::max(grid->cellSize.x, grid->cellSize.y);
  layer->ForEachTile([&](CellPos cell, const TileType&) {
    const std::string& path = layer->SpritePathAt(cell);
    if (path.empty()) return;
    const Vec3 centre = grid->GetCellCenterWorld(cell);
    if (centre.x < topLeft.x - margin || centre.x > bottomRight.x + margin || centre.y > topLeft.y + margin ||
        centre.y < bottomRight.y - margin)
      return;
    const Sprite* sprite = SpriteFor(path);
    if (!sprite) return;
    SpriteDraw d;
    d.position = centre.xy();
    d.tint = color;
    context.DrawSprite(*sprite, d);
  });
}

// A failed load leaves a null entry in the map, so the path is neither tried nor logged again.
// Entries are not removed here, so the returned pointer stays good while this component lives.
const Sprite* TileLayerRenderer::SpriteFor(const std::string& path) {
  auto [it, inserted] = sprites_.try_emplace(path);
  if (inserted) {
    try {
      it->second = Assets::Load<Sprite>(path);
    } catch (const DataError& e) {
      Log::Error(std::string("Tile sprite: ") + e.what());
    }
  }
  return it->second.get();
}

void TileLayerRenderer::Prepare(SDL_Renderer* renderer) {
  const TileLayer* layer = GetComponent<TileLayer>();
  if (!layer) return;
  layer->ForEachTile([&](CellPos cell, const TileType&) {
    const std::string& path = layer->SpritePathAt(cell);
    if (path.empty()) return;
    if (const Sprite* sprite = SpriteFor(path)) sprite->image->Texture(renderer);
  });
}

}  // namespace engine

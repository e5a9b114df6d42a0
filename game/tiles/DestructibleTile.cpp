#include "game/tiles/DestructibleTile.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/tiles/TileAssets.h"

void DestructibleTile::StartUp(engine::CellPos cell, engine::TileLayer& layer) {
  tilePosition = cell;
  tileMap = &layer;
  StartLife = life;
  SpriteTile::StartUp(cell, layer);
}

bool DestructibleTile::ApplyDamage(int pDamage) {
  // A destroyed tile stays destroyed; it would otherwise come back in its broken look.
  if (sprite.empty()) return false;
  life -= pDamage;
  // A tile shows its broken look for at least one hit before it goes.
  if (StartLife / 2 >= life && sprite != brokenSprite) {
    sprite = brokenSprite;
    return false;
  }
  if (life > 0) return false;
  sprite.clear();
  return true;
}

void DestructibleTile::RegisterKind() {
  engine::RegisterTileKind(Kind, [](const nlohmann::json& asset) {
    auto tile = std::make_shared<DestructibleTile>();
    engine::ReadSpriteTileFields(asset, *tile);
    tile->life = asset.at("life").get<int>();
    tile->brokenSprite = asset.at("brokenSprite").get<std::string>();
    if (tile->life <= 0) throw engine::DataError("a destructible tile needs a life above 0");
    if (tile->brokenSprite.empty()) throw engine::DataError("a destructible tile needs a broken sprite");
    return tile;
  });
}

#pragma once
// A tile that bullets shoot away: it has hit points, turns to its broken look at
// half of them and, destroyed, shows nothing and stops blocking. Each cell holds a
// copy of its own (see DestructibleTileMap), so cells count their hits apart.
//
// Tile asset: {"kind": "DestructibleTile", "sprite": "...", "brokenSprite": "...", "life": 4}

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileType.h"

class DestructibleTile : public engine::SpriteTile {
 public:
  static constexpr const char* Kind = "DestructibleTile";

  int life = 0;
  int StartLife = 0;  // hit points when placed
  std::string brokenSprite;
  engine::Ref<engine::TileLayer> tileMap;
  engine::CellPos tilePosition{};

  std::shared_ptr<engine::TileType> Clone() const override { return std::make_shared<DestructibleTile>(*this); }
  void StartUp(engine::CellPos cell, engine::TileLayer& layer) override;
  // True when this hit destroyed the tile.
  bool ApplyDamage(int pDamage);

  // Lets tile assets of this kind be loaded.
  static void RegisterKind();
};

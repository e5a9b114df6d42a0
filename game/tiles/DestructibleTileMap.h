#pragma once
// On a tile layer with destructible tiles: gives every destructible cell a tile of
// its own when the level starts, and when a bullet strikes the layer damages the
// tile in the cell the bullet touched, rebuilding the collision shape once a tile is
// destroyed.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/CellPos.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"

namespace Assets::TavrelGames::Aerowisp::Tiles::RuleTiles {

class DestructibleTileMap : public engine::Component {
 public:
  static constexpr const char* TypeName = "Assets.TavrelGames.Aerowisp.Tiles.RuleTiles.DestructibleTileMap";
  static void Reflect(engine::TypeBuilder& t);

  int damageViaBullet = 2;
  engine::Ref<engine::TileLayer> tilemap;
  engine::Ref<engine::Grid> grid;
  engine::CellPos tilePosition{};  // the cell of the latest hit
  engine::Ref<engine::TileCollider> tilemapCollider;
  bool resultOfDamage = false;  // whether the latest hit destroyed its tile

  // Damages the tile in the cell that holds `pContactPoint` (world units).
  void Damage(engine::Vec3 pContactPoint);

  void OnTriggerBegin(const engine::Collision& collision) override;
  void OnCollisionBegin(const engine::Collision& collision) override;

 protected:
  void OnStart() override;

 private:
  void StruckBy(const engine::Collision& collision);
};

}  // namespace Assets::TavrelGames::Aerowisp::Tiles::RuleTiles

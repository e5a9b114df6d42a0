#include "game/tiles/DestructibleTileMap.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "game/tiles/DestructibleTile.h"

namespace Assets::TavrelGames::Aerowisp::Tiles::RuleTiles {
namespace {

constexpr const char* kBulletTag = "Bullet";
constexpr float kIntoTheCell = 0.05f;  // units; well inside a cell, far less than a bullet's length

std::string PositionText(engine::Vec3 p) {
  char text[64];
  // snprintf cuts very large coordinates to fit the buffer and still ends the text properly.
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

void DestructibleTileMap::Reflect(engine::TypeBuilder& t) { t.Field("damageViaBullet", &DestructibleTileMap::damageViaBullet); }

void DestructibleTileMap::OnStart() {
  tilemap = GetComponent<engine::TileLayer>();
  tilemapCollider = GetComponent<engine::TileCollider>();
  if (engine::GameObject* parent = gameObject().parent()) grid = parent->GetComponent<engine::Grid>();
  engine::TileLayer* layer = tilemap.get();
  if (!layer || !grid) {
    engine::Log::Error("DestructibleTileMap on \"" + gameObject().name() + "\" needs a tile layer under a grid.");
    return;
  }
  // The painter put one shared tile into every cell of its kind: each cell gets its own.
  std::vector<engine::CellPos> destructible;
  // The cells are collected first and replaced afterwards, so the layer is not changed while it is
  // being walked.
  layer->ForEachTile([&](engine::CellPos cell, const engine::TileType& tile) {
    if (dynamic_cast<const DestructibleTile*>(&tile)) destructible.push_back(cell);
  });
  for (engine::CellPos cell : destructible) {
    auto copy = layer->GetTile(cell)->Clone();
    // Records the cell and the full hit points in the copy; ApplyDamage compares against those hit
    // points to find the halfway mark.
    copy->StartUp(cell, *layer);
    layer->PutTile(cell, std::move(copy));
  }
}

void DestructibleTileMap::OnTriggerBegin(const engine::Collision& collision) { StruckBy(collision); }
void DestructibleTileMap::OnCollisionBegin(const engine::Collision& collision) { StruckBy(collision); }

// The cell the bullet touched takes the hit. The contact lies on the layer's surface,
// between the struck cell and the one before it, so it is taken a little way into the
// layer (against the normal, which points out of it towards the bullet).
void DestructibleTileMap::StruckBy(const engine::Collision& collision) {
  const engine::GameObject& bullet = *collision.gameObject;
  if (bullet.tag() != kBulletTag) return;
  engine::Log::Info("Encountered collision on trigger at " + PositionText(bullet.transform().position()));
  const engine::Vec2 struck = collision.point - collision.normal * kIntoTheCell;
  Damage({struck.x, struck.y, 0});
}

void DestructibleTileMap::Damage(engine::Vec3 pContactPoint) {
  engine::TileLayer* layer = tilemap.get();
  if (!layer || !grid) return;
  tilePosition = grid->WorldToCell(pContactPoint);
  auto* tile = layer->GetTile<DestructibleTile>(tilePosition);
  // Cells without a destructible tile end here, with resultOfDamage still holding the result of an
  // earlier hit.
  if (!tile) return;
  // With life 4 and damage 2, the first hit leaves 2, which is half, so the tile turns broken and
  // the result is false. The second leaves 0 and returns true.
  resultOfDamage = tile->ApplyDamage(damageViaBullet);
  layer->RefreshTile(tile->tilePosition);
  if (resultOfDamage)
    if (engine::TileCollider* collider = tilemapCollider.get()) {
      // Switching the collider off and on makes it rebuild its shape; otherwise the destroyed tile
      // would go on blocking. A tile that only turned broken keeps its shape, so this is skipped.
      collider->SetEnabled(false);
      collider->SetEnabled(true);
    }
}

}  // namespace Assets::TavrelGames::Aerowisp::Tiles::RuleTiles

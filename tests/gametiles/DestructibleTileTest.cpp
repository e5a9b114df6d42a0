// Crates that bullets shoot away: hit points per cell, the broken look before the
// end, the cell the bullet touches, and the collision shape after a loss.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/SceneData.h"
#include "engine/time/Time.h"
#include "game/tiles/DestructibleTile.h"
#include "game/tiles/DestructibleTileMap.h"
#include "game/weapon/BulletSpawner.h"
#include "game/weapon/PoolSystem.h"

using Assets::TavrelGames::Aerowisp::Tiles::RuleTiles::DestructibleTileMap;
using TavrelGames::Aerowisp::Weapon::BulletSpawner;
using TavrelGames::Aerowisp::Weapon::PoolType;
using TavrelGames::Utilities::PoolSystem;

namespace {

constexpr const char* kIntact = "Sprites/Meadow#crate";
constexpr const char* kBroken = "Sprites/Meadow#crate_broken";

struct Hits {
  int startLife;
  std::vector<bool> destroyedBy;    // what each 2-point hit returns
  std::vector<std::string> looks;   // the sprite after each hit
};

void PrintTo(const Hits& h, std::ostream* os) { *os << "life " << h.startLife; }

class DestructibleTileHits : public ::testing::TestWithParam<Hits> {};

// A layer of crates as in level "1": rows of '%' under a grid at the origin.
class CrateWall : public ::testing::Test {
 protected:
  CrateWall()
      : engine({.dataFolder = aw_test::ProcessTempFolder("aerowisp-crate-tests"),
                .resourceFolder = AW_ASSET_DIR,
                .logToFile = false}) {
    aw_test::InstallHeadlessGame(engine);
    engine::Time::SetTimeScale(1);
    engine::Log::SetListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    const std::string scene = R"({"objects": [{"id": 1, "name": "Level", "components": [
        {"type": "Engine.Tiles.Grid"}], "children": [{"id": 2, "name": "Crates", "tag": "Ground", "layer": "Ground",
        "components": [{"type": "Engine.Tiles.TileLayer"},
          {"type": "Engine.Tiles.TilePainter", "fields": {"bottomLeftCell": [10, 0], "rows": ["%%", "%%"],
            "legend": [{"symbol": "%", "tile": "Tiles/Meadow/Crate"}]}},
          {"type": "Engine.Tiles.TileCollider"},
          {"type": "Assets.TavrelGames.Aerowisp.Tiles.RuleTiles.DestructibleTileMap"}]}]}]})";
    engine::GameObject* level = engine::Instantiate(engine.world(), *engine::SceneData::Parse(scene, "crates"))[0];
    crates = level->children().front();
    layer = crates->GetComponent<engine::TileLayer>();
    map = crates->GetComponent<DestructibleTileMap>();
    engine.StepFrames(1);
  }
  ~CrateWall() override { engine::Log::SetListener({}); }

  DestructibleTile* At(engine::CellPos cell) { return layer->GetTile<DestructibleTile>(cell); }

  engine::Engine engine;
  engine::GameObject* crates = nullptr;
  engine::TileLayer* layer = nullptr;
  DestructibleTileMap* map = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST_P(DestructibleTileHits, TurnBrokenAtHalfTheirLifeAndGoOnTheNextHitWithoutLife) {
  const Hits& h = GetParam();
  DestructibleTile tile;
  tile.sprite = kIntact;
  tile.brokenSprite = kBroken;
  tile.life = h.startLife;
  tile.StartLife = tile.life;  // what placing it in a cell does
  for (size_t hit = 0; hit < h.destroyedBy.size(); ++hit) {
    EXPECT_EQ(tile.ApplyDamage(2), h.destroyedBy[hit]) << "hit " << hit + 1;
    EXPECT_EQ(tile.sprite, h.looks[hit]) << "hit " << hit + 1;
  }
  EXPECT_FALSE(tile.blocks());
}

INSTANTIATE_TEST_SUITE_P(
    Lives, DestructibleTileHits,
    ::testing::Values(Hits{2, {false, true, false}, {kBroken, "", ""}},  // broken at 0, gone, and stays gone
                      Hits{5, {false, false, true}, {kIntact, kBroken, ""}},  // 3, 1, -1
                      Hits{6, {false, false, true}, {kIntact, kBroken, ""}}));  // the level's crate: 4, 2, 0

TEST_F(CrateWall, EveryCellCountsItsOwnHitsAndOnlyTheCellUnderTheHitLoses) {
  ASSERT_NE(At({10, 0, 0}), nullptr);
  EXPECT_NE(At({10, 0, 0}), At({11, 0, 0})) << "each cell has a tile of its own";
  EXPECT_EQ(At({10, 0, 0})->StartLife, 6);

  map->Damage({10.5f, 0.5f, 0});
  map->Damage({9.9f, 0.5f, 0});  // just outside the wall: nothing
  EXPECT_EQ(At({10, 0, 0})->life, 4);
  EXPECT_EQ(At({11, 0, 0})->life, 6);
  EXPECT_EQ(At({10, 1, 0})->life, 6);
  EXPECT_EQ(std::dynamic_pointer_cast<DestructibleTile>(engine::Assets::Load<engine::TileType>("Tiles/Meadow/Crate"))->life, 6)
      << "the tile asset itself is never damaged";
}

TEST_F(CrateWall, BulletsBreakACrateForGoodAndOnlyTheCellTheyTouchIsHit) {
  auto* poolObject = engine.world().CreateDetached("PlayerBulletPool");
  poolObject->SetTag("PlayerBulletPool");
  auto* pool = poolObject->AddComponent<PoolSystem>();
  pool->pooledObject = engine::TemplateRef::Load("Prefabs/PlayerBullet");
  pool->poolAmount = 5;
  engine.world().Adopt(poolObject);
  // 0.4 units a step: from x = 4.1 the bullet first touches the crate at x = 10 with its
  // centre at 10.1, inside the crate's cell.
  engine::GameObject* gunObject = engine.world().CreateObject("Gun");
  gunObject->transform().SetPosition(engine::Vec2{4.1f, 0.5f});
  auto* gun = gunObject->AddComponent<BulletSpawner>();
  gun->SetPool(PoolType::PlayerBullet);
  gun->bulletSpeed = 20;
  gun->SetDegreeToFireBullet(0);
  const auto shoot = [&] {
    gun->ReleaseBullet();
    engine.StepFrames(20);
  };
  const auto* collider = crates->GetComponent<engine::TileCollider>();

  shoot();
  EXPECT_EQ(At({10, 0, 0})->sprite, kIntact);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line == "Encountered collision on trigger at (10.10, 0.50, 0.00)";
  })) << "the bullet's position is logged";
  shoot();
  EXPECT_EQ(At({10, 0, 0})->sprite, kBroken);
  EXPECT_TRUE(At({10, 0, 0})->blocks()) << "broken still blocks";
  shoot();
  EXPECT_EQ(At({10, 0, 0})->sprite, "");
  engine.StepFrames(1);
  EXPECT_EQ(collider->rects().size(), 2u) << "rebuilt without the lost cell";

  // The next bullet flies into the gap and touches the crate behind with its centre
  // still in the lost cell: the lost crate does not come back, the one behind is hit.
  shoot();
  EXPECT_EQ(At({10, 0, 0})->sprite, "");
  EXPECT_EQ(At({11, 0, 0})->life, 4);

  // From x = 3.9 the first touch comes with the centre at 9.9, still in front of the wall:
  // the crate its tip touched is hit, the cell under its centre holds none.
  gunObject->transform().SetPosition(engine::Vec2{3.9f, 1.5f});
  shoot();
  EXPECT_EQ(At({10, 1, 0})->life, 4) << "the touch of the bullet's tip is a hit";
}

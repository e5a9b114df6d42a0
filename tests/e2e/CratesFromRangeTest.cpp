// The player's real template and gun, fired with the keyboard through the event pump,
// in front of a column of the levels' crates: a crate breaks from any range under the
// hits that touch it, and a shot that touches none breaks nothing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/scene/SceneData.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"
#include "engine/time/Time.h"
#include "game/tiles/DestructibleTile.h"
#include "game/weapon/BaseBullet.h"
#include "game/weapon/PoolSystem.h"

using TavrelGames::Aerowisp::Weapon::BaseBullet;
using TavrelGames::Utilities::PoolSystem;

namespace {

constexpr int kColumnX = 20;      // the column's cell; its face is at x = 20
constexpr int kColumnHeight = 8;  // crates in rows 0..7
constexpr float kPlayerHalfWidth = 0.45f;
constexpr float kMuzzleBelowCentre = 0.05f;  // the gun sits this far below the player's centre
constexpr float kBulletHalfHeight = 0.09f;

// The bullet pool and a column of crates as the levels build them, and the player.
std::string Scene() {
  return R"({"objects": [
    {"id": 1, "name": "Player Bullets", "tag": "PlayerBulletPool", "components": [
      {"type": "TavrelGames.Utilities.PoolSystem",
       "fields": {"pooledObject": "Prefabs/PlayerBullet", "poolAmount": 30}}]},
    {"id": 2, "name": "Level", "components": [{"type": "Engine.Tiles.Grid"}], "children": [
      {"id": 3, "name": "Crates", "tag": "Ground", "layer": "Ground", "components": [
        {"type": "Engine.Tiles.TileLayer"},
        {"type": "Engine.Tiles.TilePainter", "fields": {"bottomLeftCell": [20, 0],
          "rows": ["%", "%", "%", "%", "%", "%", "%", "%"], "legend": [{"symbol": "%", "tile": "Tiles/Meadow/Crate"}]}},
        {"type": "Engine.Tiles.TileCollider"},
        {"type": "Assets.TavrelGames.Aerowisp.Tiles.RuleTiles.DestructibleTileMap"}]}]},
    {"id": 4, "template": "Prefabs/Player", "position": [0, 4, 0]}]})";
}

void Key(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  engine::EventPump::Deliver(event);
}

class CratesFromRange : public ::testing::Test {
 protected:
  CratesFromRange() {
    aw_test::InstallHeadlessGame(engine);
    engine::Time::SetTimeScale(1);
    const auto roots = engine::Instantiate(engine.world(), *engine::SceneData::Parse(Scene(), "crates from range"));
    bullets = roots[0]->GetComponent<PoolSystem>();
    layer = roots[1]->children().front()->GetComponent<engine::TileLayer>();
    player = roots[2];
    engine.StepFrames(2);
  }

  static engine::EngineConfig Config() {
    auto folder = aw_test::ProcessTempFolder("aerowisp-crates-from-range");
    std::filesystem::remove_all(folder);
    return {.seed = 1, .dataFolder = folder, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
  }

  // The player's front `tiles` before the column, its gun at height `muzzleY`.
  void PlacePlayer(float tiles, float muzzleY) {
    player->transform().SetPosition(engine::Vec2{kColumnX - tiles - kPlayerHalfWidth, muzzleY + kMuzzleBelowCentre});
    engine.StepFrames(1);
  }

  int BulletsInFlight() const {
    int flying = 0;
    for (const auto& copy : bullets->pooledObjects) flying += copy && copy->activeSelf();
    return flying;
  }

  // Holds Space until the gun lets one bullet go, lets go, and waits until it has landed.
  void FireOneShot() {
    Key(SDL_SCANCODE_SPACE, true);
    for (int frame = 0; frame < 60 && BulletsInFlight() == 0; ++frame) engine.StepFrames(1);
    Key(SDL_SCANCODE_SPACE, false);
    ASSERT_EQ(BulletsInFlight(), 1) << "one bullet on its way";
    for (int frame = 0; frame < 90 && BulletsInFlight() > 0; ++frame) engine.StepFrames(1);
    ASSERT_EQ(BulletsInFlight(), 0) << "it has landed";
    engine.StepFrames(25);  // the gun cools a little between single shots
  }

  DestructibleTile* Crate(int row) { return layer->GetTile<DestructibleTile>({kColumnX, row, 0}); }
  bool Whole(int row) { return Crate(row)->life == Crate(row)->StartLife; }
  int DamageDone() {
    int lost = 0;
    for (int row = 0; row < kColumnHeight; ++row) lost += Crate(row)->StartLife - Crate(row)->life;
    return lost;
  }

  engine::Engine engine{Config()};
  PoolSystem* bullets = nullptr;
  engine::TileLayer* layer = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace

// Level with the middle of a row: three hits break that crate and nothing else.
TEST_F(CratesFromRange, ThreeLevelHitsBreakTheCrateInFrontFromOneThreeAndSixTiles) {
  const std::vector<std::pair<float, int>> cases = {{1, 2}, {3, 4}, {6, 6}};  // tiles away, row aimed at
  for (const auto& [tiles, row] : cases) {
    SCOPED_TRACE(testing::Message() << tiles << " tiles, row " << row);
    PlacePlayer(tiles, row + 0.5f);
    FireOneShot();
    EXPECT_EQ(Crate(row)->life, 4) << "the first hit tells";
    FireOneShot();
    EXPECT_EQ(Crate(row)->sprite, Crate(row)->brokenSprite) << "broken after the second";
    FireOneShot();
    EXPECT_EQ(Crate(row)->sprite, "") << "gone after the third";
    EXPECT_FALSE(Crate(row)->blocks());
  }
  for (int row = 0; row < kColumnHeight; ++row) {
    if (row != 2 && row != 4 && row != 6) {
      EXPECT_TRUE(Whole(row)) << "row " << row << " was never aimed at";
    }
  }
}

// Climbing towards the column at a slant with the fire key held, every bullet that
// reaches the column takes two points off the crate it touches.
TEST_F(CratesFromRange, ShotsFiredWhileClimbingAtASlantEachHitTheCrateTheyTouch) {
  for (const float tiles : {6.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "from " << tiles << " tiles");
    PlacePlayer(tiles, 1.2f);
    const int before = DamageDone();
    int fired = 0;
    std::vector<float> age(bullets->pooledObjects.size(), -1);  // of each copy's flight, -1 when in the pool
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_RIGHT, true);
    Key(SDL_SCANCODE_SPACE, true);
    // Up and right at 6 units a second, until a tile before the column (or the top row).
    const int frames = static_cast<int>((tiles - 1) / 6 * 30);
    for (int frame = 0; frame < frames; ++frame) {
      engine.StepFrames(1);
      // A copy that landed can fly again in the same frame: a younger flight is a new shot.
      for (size_t i = 0; i < age.size(); ++i) {
        const engine::GameObject& copy = *bullets->pooledObjects[i];
        const float now = copy.activeSelf() ? copy.GetComponent<BaseBullet>()->tmpTime : -1;
        fired += now >= 0 && (age[i] < 0 || now < age[i]);
        age[i] = now;
      }
    }
    Key(SDL_SCANCODE_SPACE, false);
    Key(SDL_SCANCODE_RIGHT, false);
    Key(SDL_SCANCODE_UP, false);
    for (int frame = 0; frame < 90 && BulletsInFlight() > 0; ++frame) engine.StepFrames(1);
    ASSERT_GE(fired, 2) << "the gun fired on the way";
    ASSERT_LT(player->transform().position().y, kColumnHeight - 0.5f) << "every shot flew at the column";
    EXPECT_EQ(DamageDone() - before, 2 * fired) << "no shot was lost in front of the column";
  }
}

// A level shot just over the column's top corner touches no crate and breaks nothing;
// one that grazes the top crate with its lower edge hits that crate.
TEST_F(CratesFromRange, AShotPassingTheTopCornerBreaksNothingAndAGrazeHitsTheCrateItTouches) {
  for (const float tiles : {1.0f, 6.0f}) {
    PlacePlayer(tiles, kColumnHeight + kBulletHalfHeight + 0.03f);
    FireOneShot();
    EXPECT_EQ(DamageDone(), 0) << "passed over the corner from " << tiles << " tiles";
  }
  PlacePlayer(3, kColumnHeight + kBulletHalfHeight - 0.04f);
  FireOneShot();
  EXPECT_EQ(Crate(kColumnHeight - 1)->life, 4) << "the top crate, though the bullet's centre flew above it";
  EXPECT_EQ(DamageDone(), 2);
}

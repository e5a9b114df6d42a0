/*
 * Checks the tile grid from cell arithmetic up to physics: converting positions, storing tiles and
 * reporting changes, starting tiles up, and turning filled cells into collision rectangles. The
 * fixture builds a grid object with a child that carries both the layer and its collider, and
 * keeps pointers to the two for the test body. A test has to build that level before it uses
 * either pointer. The last test takes the whole path, from a blanked tile through a refresh and a
 * rebuilt shape to a body that flies through the gap.
 */
#include "PhysicsTestScene.h"

#include "engine/tiles/Grid.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"

using namespace engine;

namespace {

// A tile that records its start-up, as a destructible tile would.
class CountingTile : public SpriteTile {
 public:
  int startUps = 0;
  CellPos cell;
  TileLayer* layer = nullptr;
  // Copies the whole tile, the start-up count included, so a clone starts from 0 only if its
  // source was never placed.
  std::shared_ptr<TileType> Clone() const override { return std::make_shared<CountingTile>(*this); }
  void StartUp(CellPos c, TileLayer& l) override {
    ++startUps;
    cell = c;
    layer = &l;
    // The base start-up still runs, so the tile also behaves as an ordinary sprite tile.
    SpriteTile::StartUp(c, l);
  }
};

class TileTest : public aw_test::PhysicsScene {
 protected:
  TileLayer* Level(Vec2 at = {0, 0}) {
    auto* grid = Make("Grid", at);
    grid->AddComponent<Grid>()->cellSize = {1, 1};
    // The name matters: the contact probe's entries, such as "CollisionBegin:Ground", are looked
    // up by it.
    auto* layerObject = engine.world().CreateObject("Ground", grid);
    layer = layerObject->AddComponent<TileLayer>();
    collider = layerObject->AddComponent<TileCollider>();
    return layer;
  }
  std::shared_ptr<SpriteTile> Rock() {
    auto t = std::make_shared<SpriteTile>();
    t->sprite = "Tiles/rock";
    return t;
  }
  TileLayer* layer = nullptr;
  TileCollider* collider = nullptr;
};

// Cells are counted from the grid's own position and rounded down. For (11.6, 9.5), 1.6 / 0.5 =
// 3.2 and 4.5 / 2 = 2.25 give cell (3, 2), whose lower left corner is (11.5, 9). Just below the
// origin the cell is -1, where cutting off the fraction would give 0.
TEST_F(TileTest, GridConvertsWorldPositionsToCellsAndBack) {
  auto* grid = Make("Grid", {10, 5})->AddComponent<Grid>();
  grid->cellSize = {0.5f, 2};
  EXPECT_EQ(grid->WorldToCell(Vec2{10.2f, 5.1f}), (CellPos{0, 0, 0}));
  EXPECT_EQ(grid->WorldToCell(Vec2{9.9f, 4.9f}), (CellPos{-1, -1, 0}));
  EXPECT_EQ(grid->WorldToCell(Vec2{11.6f, 9.5f}), (CellPos{3, 2, 0}));
  EXPECT_EQ(grid->CellToWorld({3, 2, 0}).xy(), (Vec2{11.5f, 9}));
  EXPECT_EQ(grid->GetCellCenterWorld({0, 0, 0}).xy(), (Vec2{10.25f, 6}));
}

TEST_F(TileTest, LayerKeepsTilesBoundsAndChanges) {
  Level();
  auto rock = Rock();
  layer->SetTile({2, 1, 0}, rock);
  layer->SetTile({-1, 3, 0}, rock);
  // The size counts both end cells: x from -1 to 2 is 4, y from 1 to 3 is 3.
  const CellBounds b = layer->cellBounds();
  EXPECT_EQ(b.min, (CellPos{-1, 1, 0}));
  EXPECT_EQ(b.size, (CellPos{4, 3, 1}));
  EXPECT_EQ(layer->SpritePathAt({2, 1, 0}), "Tiles/rock");
  EXPECT_EQ(layer->SpritePathAt({0, 0, 0}), "");
  const uint64_t seen = layer->revision();
  std::vector<CellPos> told;
  layer->SetCellListener([&](CellPos c) { told.push_back(c); });
  // A refresh reports the cell as changed although the tile in it is the same.
  layer->RefreshTile({2, 1, 0});
  EXPECT_EQ(layer->ChangedCellsSince(seen), std::vector<CellPos>{(CellPos{2, 1, 0})});
  EXPECT_EQ(told, std::vector<CellPos>{(CellPos{2, 1, 0})});
  layer->SetTile({2, 1, 0}, nullptr);
  EXPECT_FALSE(layer->HasTile({2, 1, 0}));
}

TEST_F(TileTest, StartUpRunsWhenATileIsPlaced) {
  Level();
  auto tile = std::make_shared<CountingTile>();
  tile->sprite = "Tiles/crate";
  auto copy = std::static_pointer_cast<CountingTile>(tile->Clone());
  layer->SetTile({4, 2, 0}, copy);
  EXPECT_EQ(copy->startUps, 1);
  EXPECT_EQ(copy->cell, (CellPos{4, 2, 0}));
  EXPECT_EQ(copy->layer, layer);
  EXPECT_EQ(tile->startUps, 0);
  // The layer holds the very object it was given, not a copy of it.
  EXPECT_EQ(layer->GetTile<CountingTile>({4, 2, 0}), copy.get());
}

TEST_F(TileTest, CollisionShapeMergesCellsIntoRectangles) {
  Level();
  auto rock = Rock();
  for (int x = 0; x < 10; ++x) layer->SetTile({x, 0, 0}, rock);  // floor
  for (int y = 1; y < 4; ++y) layer->SetTile({0, y, 0}, rock);   // wall
  for (int y = 1; y < 4; ++y) layer->SetTile({1, y, 0}, rock);
  auto rects = TileCollider::MergeCells(*layer);
  EXPECT_EQ(rects.size(), 2u);  // the 10x1 floor and the 2x3 wall above it
  physics->SyncColliders();
  EXPECT_TRUE(physics->OverlapPoint({9.5f, 0.5f}));
  EXPECT_TRUE(physics->OverlapPoint({1.5f, 3.5f}));
  // This empty cell beside the wall lies inside the box around all the tiles, so one big rectangle
  // would fail here.
  EXPECT_FALSE(physics->OverlapPoint({2.5f, 1.5f}));
}

TEST_F(TileTest, CollisionRebuiltAfterRemovingACell) {
  Level();
  auto rock = Rock();
  // A clone per cell is needed because the test later clears one tile's sprite; with a shared tile
  // that would blank the whole wall.
  for (int y = 0; y < 5; ++y) layer->SetTile({5, y, 0}, rock->Clone());  // a wall at x 5..6, a tile per cell
  auto* bullet = Make("Bullet", {0, 2.5f});
  bullet->AddComponent<CircleCollider>()->SetRadius(0.1f);
  Body(bullet, BodyType::Kinematic, 0);
  bullet->AddComponent<aw_test::KinematicMover>()->velocity = {10, 0};
  auto* probe = bullet->AddComponent<aw_test::ContactProbe>();
  Step(40);
  EXPECT_EQ(probe->Count("CollisionBegin:Ground"), 1u);
  EXPECT_LT(bullet->transform().position().x, 5.0f);
  // Shoot the cell away (its sprite cleared, as a destroyed tile) and switch the shape off and on.
  layer->GetTile<SpriteTile>({5, 2, 0})->sprite.clear();
  layer->RefreshTile({5, 2, 0});
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Step(30);
  // The wall's far face is at x = 6, so the bullet has passed right through the gap.
  EXPECT_GT(bullet->transform().position().x, 7.0f);
  EXPECT_TRUE(probe->Has("CollisionEnd:Ground"));
  EXPECT_FALSE(physics->OverlapPoint({5.5f, 2.5f}));
  EXPECT_TRUE(physics->OverlapPoint({5.5f, 1.5f}));
}

}  // namespace

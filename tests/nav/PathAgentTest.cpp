/*
 * Checks route planning at two levels: FindPath alone on small maps drawn as text, then agents
 * that plan and fly through tile worlds in a physics scene. In the worlds a DestinationSetter
 * gives the agent its target, the tiles of the colliding layers block cells, and the tests read
 * either the agent's path or the flier's position after a number of steps. An agent plans again
 * only from time to time, so after a change to the world a test must step past the next plan
 * before it checks the result.
 */
#include "PhysicsTestScene.h"

#include <cmath>
#include <limits>

#include "engine/nav/AStar.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/nav/NavRegistry.h"
#include "engine/nav/PathAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneData.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"

using namespace engine;

namespace {

// Text runs downwards while y grows upwards, so the rows are flipped: with five rows, y = 0 reads
// rows[4] and y = 4 reads rows[0]. The map needs at least one row, and its rows must be equally
// long.
AStarQuery Query(const std::vector<std::string>& rows, CellPos start, CellPos goal) {
  // rows[0] is the top row; '#' blocks.
  AStarQuery q;
  const int h = static_cast<int>(rows.size());
  q.start = start;
  q.goal = goal;
  q.area = {{0, 0, 0}, {static_cast<int>(rows[0].size()), h, 1}};
  // Captures a copy of the rows, so the query stays usable after the caller's map is gone. There
  // is no bounds check: the search must ask only about cells inside the area.
  q.blocked = [rows, h](CellPos c) { return rows[h - 1 - c.y][c.x] == '#'; };
  return q;
}

TEST(AStar, RoutesAroundAWall) {
  const std::vector<std::string> map = {
      "..........",
      "....#.....",
      "....#.....",
      "....#.....",
      "..........",
  };
  auto path = FindPath(Query(map, {1, 2, 0}, {8, 2, 0}));
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), (CellPos{1, 2, 0}));
  EXPECT_EQ(path.back(), (CellPos{8, 2, 0}));
  // The wall's three '#' in text rows 1 to 3 of column 4 are the cells y = 3 down to 1.
  for (const CellPos& c : path) EXPECT_FALSE(c.x == 4 && c.y >= 1 && c.y <= 3);
  for (size_t i = 1; i < path.size(); ++i) {  // neighbours only, no corner cutting
    const int dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
    EXPECT_LE(std::abs(dx), 1);
    EXPECT_LE(std::abs(dy), 1);
    // A diagonal step needs both cells beside it open: from (2, 2) to (3, 3) these are (3, 2) and
    // (2, 3). The 4 in the lookups is the row flip for five rows.
    if (dx && dy) {
      EXPECT_NE(map[4 - path[i - 1].y][path[i - 1].x + dx], '#');
      EXPECT_NE(map[4 - (path[i - 1].y + dy)][path[i - 1].x], '#');
    }
  }
}

TEST(AStar, NoRouteIntoAClosedRoom) {
  const std::vector<std::string> map = {
      "..........",
      "....###...",
      "....#.#...",
      "....###...",
      "..........",
  };
  // The goal cell itself is open and only the ring around it is blocked, so the search has to run
  // out of cells to find that there is no route.
  EXPECT_TRUE(FindPath(Query(map, {0, 0, 0}, {5, 2, 0})).empty());
}

TEST(AStar, NoDiagonalThroughTwoTouchingCorners) {
  const std::vector<std::string> map = {
      "#.",
      ".#",
  };
  // After the flip, (0, 1) and (1, 0) are blocked while start and goal are open. The single
  // diagonal between them would squeeze through where the two blocks touch.
  EXPECT_TRUE(FindPath(Query(map, {0, 0, 0}, {1, 1, 0})).empty());
}

// Routes of equal cost: which one is taken follows from the cells alone (cost, then
// row, then column leave the open list first), never from the order in which a
// library's heap gives back equal entries, so every build plans the same routes.
TEST(AStar, OfRoutesOfEqualCostTheCellsDecideWhichIsTaken) {
  const std::vector<std::string> open = {
      "........",
      "........",
      "........",
      "........",
      "........",
  };
  struct Case {
    CellPos start, goal;
    std::vector<CellPos> path;
  };
  // In the first case any shortest route has two diagonal and five straight steps, in whatever
  // order; the cells' order puts the straight ones first. In the second the three diagonals come
  // first, since lower rows leave the list earlier. A change to the tie order breaks these lists
  // even though the routes stay equally short.
  const Case cases[] = {
      {{0, 0, 0}, {7, 2, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 1, 0}, {7, 2, 0}}},
      {{7, 4, 0}, {0, 1, 0}, {{7, 4, 0}, {6, 3, 0}, {5, 2, 0}, {4, 1, 0}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}}},
      {{1, 0, 0}, {6, 4, 0}, {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 0}, {5, 3, 0}, {6, 4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from (" + std::to_string(c.start.x) + ", " + std::to_string(c.start.y) + ")");
    EXPECT_EQ(FindPath(Query(open, c.start, c.goal)), c.path);
  }
}

class PathAgentTest : public aw_test::PhysicsScene {
 protected:
  // A kinematic flier that heads for `target`, held in place until told to move.
  PathAgent* AddFlier(Vec2 at, GameObject* target, float speed) {
    flier = Make("Flier", at);
    flier->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f});
    Body(flier, BodyType::Kinematic, 0);
    flier->AddComponent<CharacterController>();
    flier->AddComponent<DestinationSetter>()->SetTarget(target);
    auto* agent = flier->AddComponent<PathAgent>();
    agent->speed = speed;
    agent->canMove = false;
    return agent;
  }
  // An empty colliding tile layer on a grid at the origin.
  TileLayer* AddWalls() {
    auto* gridObject = Make("Grid", {0, 0});
    gridObject->AddComponent<Grid>();
    auto* layerObject = engine.world().CreateObject("Walls", gridObject);
    auto* layer = layerObject->AddComponent<TileLayer>();
    layerObject->AddComponent<TileCollider>();
    return layer;
  }
  static std::shared_ptr<SpriteTile> Rock() {
    auto rock = std::make_shared<SpriteTile>();
    rock->sprite = "Tiles/rock";
    return rock;
  }
  GameObject* flier = nullptr;
};

TEST_F(PathAgentTest, FliesAroundAWallToTheTargetAndHoldsWhenItCannotMove) {
  TileLayer* layer = AddWalls();
  const auto rock = Rock();
  for (int y = -1; y <= 6; ++y) {  // a closed box 0..10 x -1..6 with a wall at x = 5, open at the top
    layer->SetTile({0, y, 0}, rock);
    layer->SetTile({10, y, 0}, rock);
  }
  for (int x = 0; x <= 10; ++x) {
    layer->SetTile({x, -1, 0}, rock);
    layer->SetTile({x, 6, 0}, rock);
  }
  // Rows 4 and 5 stay open between this wall and the lid at y = 6. A flier that passes through
  // them has its centre near 4.5 or higher, hence the check for more than 4.
  for (int y = 0; y <= 3; ++y) layer->SetTile({5, y, 0}, rock);

  auto* target = Make("Target", {8.5f, 0.5f});
  auto* agent = AddFlier({2.5f, 0.5f}, target, 4);
  // The agent has a target but may not move yet, so its position must stay as it was.
  Step(20);
  EXPECT_NEAR(flier->transform().position().x, 2.5f, 1e-5);
  agent->canMove = true;
  float highest = 0;
  for (int i = 0; i < 200; ++i) {
    Step(1);
    // The height is tracked at each step, because the end position alone would look the same for a
    // flier that went straight through the wall.
    highest = std::max(highest, flier->transform().position().y);
  }
  EXPECT_GT(highest, 4.0f);  // went over the wall
  EXPECT_NEAR(flier->transform().position().x, 8.5f, 0.15f);
  EXPECT_NEAR(flier->transform().position().y, 0.5f, 0.15f);
  // The target moves to another cell: the agent follows.
  target->transform().SetPosition(Vec2{8.5f, 4.5f});
  Step(60);
  EXPECT_NEAR(flier->transform().position().y, 4.5f, 0.15f);
}

class PathAgentWorld : public aw_test::PhysicsScene {
 protected:
  // A grid with a floor layer and, on a layer of its own, a wall at x = 5 up to y = 3.
  PathAgentWorld() {
    grid = Make("Grid", {0, 0});
    grid->AddComponent<Grid>();
    auto rock = std::make_shared<SpriteTile>();
    rock->sprite = "Tiles/rock";
    TileLayer* floor = AddLayer("Floor");
    for (int x = 0; x <= 10; ++x) floor->SetTile({x, -1, 0}, rock);
    TileLayer* wallLayer = AddLayer("Wall");
    for (int y = 0; y <= 3; ++y) wallLayer->SetTile({5, y, 0}, rock);
    // Kept so that a test can destroy the wall alone and leave the floor and the grid in place.
    wall = &wallLayer->gameObject();
  }
  TileLayer* AddLayer(const char* name) {
    auto* object = engine.world().CreateObject(name, grid);
    object->AddComponent<TileCollider>();
    return object->AddComponent<TileLayer>();
  }
  // Overwrites target and flier without destroying the old ones, so a test that calls it again
  // must destroy both first. Unlike AddFlier it adds no body, collider or controller.
  PathAgent* Agent(Vec2 at, Vec2 targetAt) {
    target = Make("Target", targetAt);
    flier = Make("Flier", at);
    flier->AddComponent<DestinationSetter>()->SetTarget(target);
    return flier->AddComponent<PathAgent>();
  }
  // Row 0 is the row of both start and target, so a path that stays in it did not go round the
  // wall. An empty path counts as straight too, which is why the callers assert hasPath first.
  static bool Straight(const std::vector<CellPos>& path) {
    for (const CellPos& c : path)
      if (c.y != 0) return false;
    return true;
  }
  GameObject* grid = nullptr;
  GameObject* wall = nullptr;
  GameObject* target = nullptr;
  GameObject* flier = nullptr;
};

TEST_F(PathAgentWorld, ALayerOrGridDestroyedBetweenFramesIsNoLongerTouched) {
  PathAgent* agent = Agent({2.5f, 0.5f}, {8.5f, 0.5f});
  agent->speed = 0.01f;  // the test watches the plans, not the flight
  Step(2);
  ASSERT_TRUE(agent->hasPath());
  EXPECT_FALSE(Straight(agent->path())) << "around the wall";

  // Destroyed after the agent has already planned with this layer, so the next plan must neither
  // use it nor count its tiles.
  engine::Destroy(wall);
  Step(20);  // past the next plan
  ASSERT_TRUE(agent->hasPath());
  EXPECT_TRUE(Straight(agent->path())) << "the wall has gone";

  engine::Destroy(grid);
  Step(20);
  EXPECT_FALSE(agent->hasPath()) << "no grid, no route";
}

TEST_F(PathAgentWorld, PositionsFarOutsideTheGridGiveNoRouteAndTheAgentHolds) {
  const float inf = std::numeric_limits<float>::infinity();
  // 2e6 still fits an int, but -3e30, infinity and NaN do not, and converting such a float to an
  // int is undefined. They have to be caught before they become cells.
  const struct {
    const char* what;
    Vec2 agent, target;
  } cases[] = {
      {"agent beyond a million cells", {2e6f, 0.5f}, {8.5f, 0.5f}},
      {"target beyond a million cells", {2.5f, 0.5f}, {8.5f, -3e30f}},
      {"target at infinity", {2.5f, 0.5f}, {inf, 0.5f}},
      {"agent not a number", {std::nanf(""), 0.5f}, {8.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PathAgent* agent = Agent(c.agent, c.target);
    // Added to a cell coordinate as it stands, this margin would overflow an int.
    agent->searchMargin = std::numeric_limits<int>::max();  // set by code: still bounded
    Step(20);
    EXPECT_FALSE(agent->hasPath());
    const Vec3 at = flier->transform().position();
    // NaN is unequal even to itself, so the last case needs the second half of the condition.
    EXPECT_TRUE(at.x == c.agent.x || (std::isnan(at.x) && std::isnan(c.agent.x))) << "held still";
    engine::Destroy(flier);
    engine::Destroy(target);
  }
}

TEST_F(PathAgentWorld, ASearchMarginFromDataIsLimited) {
  // The registry must know the component's name before the scene data can be read into it.
  RegisterNavTypes(TypeRegistry::Global());
  const auto data = SceneData::Parse(R"({"objects": [{"id": 1, "name": "Flier", "components": [
      {"type": "Engine.Nav.PathAgent", "fields": {"searchMargin": 2000000000}}]}]})",
                                     "flier.json");
  try {
    Instantiate(engine.world(), *data);
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    // The message must lead to the exact place in the data: file, object with its id, component
    // and field.
    EXPECT_NE(std::string(e.what()).find("flier.json: object \"Flier\" (id 1), component Engine.Nav.PathAgent, field \"searchMargin\""),
              std::string::npos)
        << e.what();
  }
}

TEST_F(PathAgentTest, AWallThatGrowsWidensTheSearchAreaAtTheNextPlan) {
  TileLayer* layer = AddWalls();
  const auto rock = Rock();
  for (int y = 0; y <= 3; ++y) layer->SetTile({5, y, 0}, rock);
  auto* target = Make("Target", {8.5f, 0.5f});
  auto* agent = AddFlier({2.5f, 0.5f}, target, 6);
  Step(5);  // planned once around the short wall
  // The tiles change after the first plan while the agent is still held, so the route it flies
  // must come from a later plan. That plan's area has to reach row -5 or row 13, the nearest rows
  // where the wall can be passed.
  for (int y = -4; y <= 12; ++y) layer->SetTile({5, y, 0}, rock);  // now passable only beyond y -4..12
  agent->canMove = true;
  Step(400);
  EXPECT_NEAR(flier->transform().position().x, 8.5f, 0.15f);
  EXPECT_NEAR(flier->transform().position().y, 0.5f, 0.15f);
}

}  // namespace

// A busy level: a 140 x 60 tile level (about 600 merged static rectangles), 40 dynamic
// enemies with range triggers, the player, N bullets with trigger circles flying straight
// (respawned when they hit something), 30 falling bomb triggers and 20 pick-up triggers.
// "Ours" is one engine physics step (components' OnPhysicsStep, Box2D, contacts delivered);
// "Raw" is a bare Box2D world with the same bodies, bullets as gravity-free dynamic sensors.
// "Limit" is the least the step can cost: the same Box2D world without the bullets and
// bombs, which are plain records moved and tested against the level's solid cells, the
// player and a grid of the enemies' boxes and range circles rebuilt each step.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileCollider.h"
#include "engine/tiles/TileLayer.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr int kW = 140, kH = 60;
constexpr int kEnemies = 40, kBombs = 30, kPickups = 20;
constexpr float kBulletSpeed = 20, kBombSpeed = 5;
constexpr float kBulletRadius = 0.1f, kEnemyHalf = 0.45f, kRange = 4;

// The level: borders, floors with gaps, and scattered blocks; solid[y][x].
struct Level {
  std::vector<std::vector<bool>> solid;
  std::vector<std::pair<float, float>> freeCells;  // centres
};

// The generator has a fixed seed, so every run gets the same walls. The order of freeCells matters
// too: cells are listed row by row from y = 1, and both scenes choose start positions by index
// into that list.
Level MakeLevel() {
  Level l;
  l.solid.assign(kH, std::vector<bool>(kW, false));
  std::mt19937 rng(7);
  for (int x = 0; x < kW; ++x) l.solid[0][x] = l.solid[kH - 1][x] = true;
  for (int y = 0; y < kH; ++y) l.solid[y][0] = l.solid[y][kW - 1] = true;
  // Floors lie at y = 6, 12, up to 54. These are multiples of 3, so a gap opens where x / 7 is a
  // multiple of 3: at x = 1 to 6, 21 to 27, 42 to 48 and so on.
  for (int y = 6; y < kH - 2; y += 6)  // floors, broken up
    for (int x = 1; x < kW - 1; ++x)
      if ((x / 7 + y) % 3 != 0) l.solid[y][x] = true;
  // A corner is at most (136, 56) and a block at most 3 x 3, so the farthest cell is (138, 58),
  // just inside the border.
  std::uniform_int_distribution<int> rx(2, kW - 4), ry(2, kH - 4), rs(1, 3);
  for (int i = 0; i < 620; ++i) {  // blocks and pillars
    const int x = rx(rng), y = ry(rng), w = rs(rng), h = rs(rng);
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx) l.solid[std::min(y + dy, kH - 2)][std::min(x + dx, kW - 2)] = true;
  }
  for (int y = 1; y < kH - 1; ++y)
    for (int x = 1; x < kW - 1; ++x)
      if (!l.solid[y][x]) l.freeCells.push_back({x + 0.5f, y + 0.5f});
  return l;
}

// Built on the first call and kept for the whole process, so both scenes and the geometric checks
// read the same cells.
const Level& TheLevel() {
  static const Level level = MakeLevel();
  return level;
}

// Uses a throwaway engine just to hold the tile layer; the rectangles are returned by value and
// outlive it.
std::vector<TileCollider::Rect> LevelRects() {
  // The same merge as the tile collider, for the raw world.
  Engine e({.fixedFrameSeconds = 0.02f, .loadProjectSettings = false, .logToFile = false});
  auto* layer = e.world().CreateObject("L")->AddComponent<TileLayer>();
  auto rock = std::make_shared<SpriteTile>();
  rock->sprite = "rock";
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (TheLevel().solid[y][x]) layer->PutTile({x, y, 0}, rock);
  return TileCollider::MergeCells(*layer);
}

// The level's merged rectangles as one static Box2D body, for the raw twins.
void AddLevelBody(b2World& world) {
  b2BodyDef levelDef;
  b2Body* level = world.CreateBody(&levelDef);
  for (const auto& r : LevelRects()) {
    b2PolygonShape box;
    box.SetAsBox(r.width * 0.5f, r.height * 0.5f, b2Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f), 0);
    level->CreateFixture(&box, 0);
  }
}

// The i-th free cell of the level, where the twins place their bodies.
b2Vec2 FreeCell(size_t i) {
  const auto& cells = TheLevel().freeCells;
  return b2Vec2(cells[i % cells.size()].first, cells[i % cells.size()].second);
}

// The player and the enemies (with their range sensors) as dynamic boxes, for the raw twins.
std::pair<b2Body*, std::vector<b2Body*>> AddPlayerAndEnemies(b2World& world) {
  auto dynamicBox = [&](b2Vec2 p, float half, float gravity) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position = p;
    d.fixedRotation = true;
    d.gravityScale = gravity;
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(half, half);
    b->CreateFixture(&s, 1);
    return b;
  };
  b2Body* player = dynamicBox(FreeCell(5), 0.4f, 0);
  std::vector<b2Body*> enemies;
  for (int i = 0; i < kEnemies; ++i) {
    b2Body* e = dynamicBox(FreeCell(101 + i * 97), kEnemyHalf, 1);
    b2CircleShape range;
    range.m_radius = kRange;
    b2FixtureDef fd;
    fd.shape = &range;
    fd.isSensor = true;
    e->CreateFixture(&fd);
    enemies.push_back(e);
  }
  return {player, enemies};
}

// The pick-ups' trigger circles, for the raw twins.
void AddPickups(b2World& world) {
  for (int i = 0; i < kPickups; ++i) {
    b2BodyDef d;
    d.position = FreeCell(5000 + i * 71);
    b2Body* pickup = world.CreateBody(&d);
    b2CircleShape c;
    c.m_radius = 0.4f;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.isSensor = true;
    pickup->CreateFixture(&fd);
  }
}

struct Counters {
  long bulletHits = 0;
  long bulletsLost = 0;     // left the level without a contact (tunnelled)
  long missedContacts = 0;  // reached a wall or an enemy without its begin (checked steps only)
  // Lets a projectile tell the level's collider from everything else it meets.
  GameObject* ground = nullptr;
};

// Respawns a projectile at a free cell when it has hit something. It keeps its body, as the
// game's bullets do.
class Projectile : public Component {
 public:
  Vec2 velocity;
  bool hit = false;
  bool hitWall = false, hitEnemy = false;  // this step's begins, by kind
  // What it overlapped at the last checked step: the walls (one collider) and enemies by bit.
  bool wasOnWall = false;
  uint64_t wasOnEnemies = 0;
  bool meetsEnemies = false;
  Counters* counters = nullptr;
  std::mt19937* rng = nullptr;
  void OnTriggerBegin(const Collision& c) override {
    hit = true;
    if (counters && c.gameObject == counters->ground) hitWall = true;
    if (c.gameObject->name() == "Enemy") hitEnemy = true;
  }
  void OnCreate() override { rb = GetComponent<Rigidbody>(); }
  void OnPhysicsStep() override {
    const Vec2 p = rb->position();
    if (p.x < 0 || p.x > kW || p.y < 0 || p.y > kH) {
      if (counters) ++counters->bulletsLost;
      hit = true;
    }
    if (hit) {
      if (counters) ++counters->bulletHits;
      hit = hitWall = hitEnemy = false;
      const auto& cells = TheLevel().freeCells;
      const auto c = cells[(*rng)() % cells.size()];
      rb->Teleport({c.first, c.second});
      return;
    }
    rb->MovePosition(p + velocity * Time::FixedDeltaTime());
  }

 private:
  Rigidbody* rb = nullptr;
};

// Measures from the circle's centre to the nearest point of an upright box; inside the box both
// distances are 0. With r = 0.1 and half = 0.45, a centre 0.53 away on both axes leaves 0.08 on
// each, and 0.0128 is not below 0.01, so the circle misses the corner although each axis alone is
// within reach. Mere touching does not count as meeting.
bool CircleMeetsBox(Vec2 p, float r, Vec2 center, Vec2 half) {
  const float dx = std::max(std::fabs(p.x - center.x) - half.x, 0.0f);
  const float dy = std::max(std::fabs(p.y - center.y) - half.y, 0.0f);
  return dx * dx + dy * dy < r * r;
}

// Looks only at cells under the circle's bounding square, at most four for a bullet. Cells outside
// the level count as empty, so a projectile that got out is not taken to be in a wall.
bool CircleMeetsSolidCell(Vec2 p, float r) {
  for (int y = int(std::floor(p.y - r)); y <= int(std::floor(p.y + r)); ++y)
    for (int x = int(std::floor(p.x - r)); x <= int(std::floor(p.x + r)); ++x)
      if (x >= 0 && y >= 0 && x < kW && y < kH && TheLevel().solid[y][x] &&
          CircleMeetsBox(p, r, {x + 0.5f, y + 0.5f}, {0.5f, 0.5f}))
        return true;
  return false;
}

class RangeCheck : public Component {
 public:
  // Begins minus ends, so the number of contacts open now.
  int inRange = 0;
  void OnTriggerBegin(const Collision&) override { ++inRange; }
  void OnTriggerEnd(const Collision&) override { --inRange; }
};

struct OurScene {
  Engine engine{{.fixedFrameSeconds = 0.02f, .loadProjectSettings = false, .logToFile = false}};
  PhysicsModule* physics = nullptr;
  Counters counters;
  std::vector<Projectile*> bullets;
  std::vector<GameObject*> enemies;
  std::mt19937 rng{11};

  explicit OurScene(int bulletCount) {
    ProjectSettings::SetCurrent(ProjectSettings::Parse(
        R"({"layers": ["Default", "Player", "Enemy", "PlayerBullet", "EnemyBullet", "Level", "Item"],
            "ignoredCollisions": [["PlayerBullet", "Player"], ["PlayerBullet", "PlayerBullet"], ["PlayerBullet", "EnemyBullet"],
              ["EnemyBullet", "Enemy"], ["EnemyBullet", "EnemyBullet"], ["Item", "Enemy"], ["Item", "PlayerBullet"],
              ["Item", "EnemyBullet"], ["Item", "Item"], ["Level", "Level"], ["Item", "Level"]]})",
        "bench"));
    auto layerIndex = [](const char* n) { return *ProjectSettings::Current().LayerIndex(n); };
    physics = &engine.AddModule<PhysicsModule>();
    World& w = engine.world();
    auto* grid = w.CreateObject("Grid");
    grid->AddComponent<Grid>();
    auto* ground = w.CreateObject("Ground", grid);
    ground->SetLayer(layerIndex("Level"));
    counters.ground = ground;
    auto* layer = ground->AddComponent<TileLayer>();
    ground->AddComponent<TileCollider>();
    auto rock = std::make_shared<SpriteTile>();
    rock->sprite = "rock";
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (TheLevel().solid[y][x]) layer->PutTile({x, y, 0}, rock);
    const auto& cells = TheLevel().freeCells;
    auto at = [&](size_t i) { return Vec2{cells[i % cells.size()].first, cells[i % cells.size()].second}; };

    auto* player = w.CreateObject("Player");
    player->SetLayer(layerIndex("Player"));
    player->transform().SetPosition(at(5));
    player->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f});
    player->AddComponent<Rigidbody>()->SetGravityScale(0);
    for (int i = 0; i < kEnemies; ++i) {
      auto* e = w.CreateObject("Enemy");
      e->SetLayer(layerIndex("Enemy"));
      e->transform().SetPosition(at(101 + i * 97));
      e->AddComponent<BoxCollider>()->SetSize({kEnemyHalf * 2, kEnemyHalf * 2});
      enemies.push_back(e);
      auto* rb = e->AddComponent<Rigidbody>();
      rb->SetFreezeRotation(true);
      auto* range = w.CreateObject("Range", e);
      range->SetLayer(layerIndex("Enemy"));
      auto* c = range->AddComponent<CircleCollider>();
      c->SetRadius(kRange);
      c->SetTrigger(true);
      range->AddComponent<RangeCheck>();
    }
    for (int i = 0; i < bulletCount; ++i) {
      auto* b = w.CreateObject("Bullet");
      b->SetTag("Bullet");
      const bool playerBullet = i % 5 != 0;
      b->SetLayer(layerIndex(playerBullet ? "PlayerBullet" : "EnemyBullet"));
      b->transform().SetPosition(at(1000 + i * 37));
      auto* c = b->AddComponent<CircleCollider>();
      c->SetRadius(kBulletRadius);
      c->SetTrigger(true);
      b->AddComponent<Rigidbody>()->SetBodyType(BodyType::Kinematic);
      auto* p = b->AddComponent<Projectile>();
      p->velocity = {i % 2 ? kBulletSpeed : -kBulletSpeed, 0};
      p->meetsEnemies = playerBullet;
      p->counters = &counters;
      p->rng = &rng;
      bullets.push_back(p);
    }
    for (int i = 0; i < kBombs; ++i) {
      auto* b = w.CreateObject("Bomb");
      b->SetLayer(layerIndex("EnemyBullet"));
      b->transform().SetPosition(at(3000 + i * 53));
      auto* c = b->AddComponent<BoxCollider>();
      c->SetSize({0.5f, 0.5f});
      c->SetTrigger(true);
      b->AddComponent<Rigidbody>()->SetBodyType(BodyType::Kinematic);
      auto* p = b->AddComponent<Projectile>();
      p->velocity = {0, -kBombSpeed};
      p->rng = &rng;
    }
    for (int i = 0; i < kPickups; ++i) {
      auto* p = w.CreateObject("Pickup");
      p->SetLayer(layerIndex("Item"));
      p->transform().SetPosition(at(5000 + i * 71));
      auto* c = p->AddComponent<CircleCollider>();
      c->SetRadius(0.4f);
      c->SetTrigger(true);
    }
    engine.StepFrames(1);
  }
  void Step() {
    engine.world().RunPhysicsStep();
    physics->PhysicsStep(Time::FixedDeltaTime());
  }
  // Steps, checking after each one (from the level's cells and the enemies' boxes, not
  // through the engine) that every bullet newly overlapping a wall or an enemy got its begin.
  // "Newly" is by pair, as the engine counts: a bullet respawned into what it touched
  // already (the same enemy, the walls again) goes on touching it, with no new begin.
  void CheckedSteps(int n) {
    static_assert(kEnemies <= 64);
    for (int i = 0; i < n; ++i) {
      Step();
      for (Projectile* p : bullets) {
        const Vec2 at = p->GetComponent<Rigidbody>()->position();
        const bool wall = CircleMeetsSolidCell(at, kBulletRadius);
        uint64_t onEnemies = 0;
        for (size_t e = 0; e < enemies.size(); ++e)
          if (p->meetsEnemies &&
              CircleMeetsBox(at, kBulletRadius, enemies[e]->transform().position().xy(), {kEnemyHalf, kEnemyHalf}))
            onEnemies |= uint64_t(1) << e;
        if ((wall && !p->wasOnWall && !p->hitWall) || ((onEnemies & ~p->wasOnEnemies) && !p->hitEnemy))
          ++counters.missedContacts;
        p->wasOnWall = wall;
        p->wasOnEnemies = onEnemies;
      }
    }
  }
};

struct RawScene : b2ContactListener {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> bullets, bombs;
  std::vector<bool> hit;
  long bulletHits = 0;
  std::mt19937 rng{11};

  void BeginContact(b2Contact* c) override {
    for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()}) {
      // Tags are the projectile's index plus one, so 0 is left for the level, player, enemies and
      // pick-ups, which have no hit flag.
      const uintptr_t tag = f->GetUserData().pointer;
      // Box2D locks the world while it steps, and bodies cannot be moved from this callback. The
      // flag puts the respawn off until the solver has returned.
      if (tag) hit[tag - 1] = true;
    }
  }

  explicit RawScene(int nBullets) {
    world.SetContactListener(this);
    AddLevelBody(world);
    AddPlayerAndEnemies(world);
    const int total = nBullets + kBombs;
    hit.assign(total, false);
    for (int i = 0; i < total; ++i) {
      const bool bomb = i >= nBullets;
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.gravityScale = 0;
      d.position = FreeCell(bomb ? 3000 + (i - nBullets) * 53 : 1000 + i * 37);
      d.linearVelocity = bomb ? b2Vec2(0, -kBombSpeed) : b2Vec2(i % 2 ? kBulletSpeed : -kBulletSpeed, 0);
      b2Body* b = world.CreateBody(&d);
      b2CircleShape circle;
      circle.m_radius = kBulletRadius;
      b2PolygonShape box;
      box.SetAsBox(0.25f, 0.25f);
      b2FixtureDef fd;
      fd.shape = bomb ? static_cast<b2Shape*>(&box) : &circle;
      fd.isSensor = true;
      fd.density = 1;
      fd.userData.pointer = i + 1;
      b->CreateFixture(&fd);
      (bomb ? bombs : bullets).push_back(b);
    }
    AddPickups(world);
    Step();
  }
  void Step() {
    world.Step(0.02f, 8, 3);
    const auto& cells = TheLevel().freeCells;
    const size_t n = bullets.size();
    for (size_t i = 0; i < hit.size(); ++i) {
      if (!hit[i]) continue;
      hit[i] = false;
      ++bulletHits;
      b2Body* b = i < n ? bullets[i] : bombs[i - n];
      const auto c = cells[rng() % cells.size()];
      b->SetTransform(b2Vec2(c.first, c.second), 0);
    }
  }
};

struct GridLimitScene {
  struct Shot {
    Vec2 position, velocity;
    float half;  // radius of a bullet, half size of a bomb's box
    bool round, meetsEnemies;
  };
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* player = nullptr;
  std::vector<b2Body*> enemies;
  std::vector<Shot> shots;
  std::vector<std::vector<uint8_t>> enemyCells;  // per level cell, the enemies whose range reaches it
  long bulletHits = 0;
  std::mt19937 rng{11};

  explicit GridLimitScene(int nBullets) {
    const auto& cells = TheLevel().freeCells;
    auto at = [&](size_t i) { return Vec2{cells[i % cells.size()].first, cells[i % cells.size()].second}; };
    AddLevelBody(world);
    std::tie(player, enemies) = AddPlayerAndEnemies(world);
    for (int i = 0; i < nBullets; ++i)
      shots.push_back({at(1000 + i * 37), {i % 2 ? kBulletSpeed : -kBulletSpeed, 0}, kBulletRadius, true, i % 5 != 0});
    for (int i = 0; i < kBombs; ++i) shots.push_back({at(3000 + i * 53), {0, -kBombSpeed}, 0.25f, false, false});
    // As in the engine's scene, the bombs meet only the level (the player is far from them).
    AddPickups(world);
    enemyCells.assign(kW * kH, {});
    Step();
  }
  bool MeetsWall(const Shot& s) const {
    if (s.round) return CircleMeetsSolidCell(s.position, s.half);
    for (int y = int(std::floor(s.position.y - s.half)); y <= int(std::floor(s.position.y + s.half)); ++y)
      for (int x = int(std::floor(s.position.x - s.half)); x <= int(std::floor(s.position.x + s.half)); ++x)
        if (x >= 0 && y >= 0 && x < kW && y < kH && TheLevel().solid[y][x]) return true;
    return false;
  }
  // A player's bullet meets an enemy's box or its range; an enemy's shot meets the player.
  bool MeetsBody(const Shot& s) const {
    if (!s.meetsEnemies) {
      const b2Vec2 c = player->GetPosition();
      return CircleMeetsBox(s.position, s.half, {c.x, c.y}, {0.4f, 0.4f});
    }
    const int x = int(std::floor(s.position.x)), y = int(std::floor(s.position.y));
    if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
    for (uint8_t e : enemyCells[y * kW + x]) {
      const b2Vec2 c = enemies[e]->GetPosition();
      const Vec2 d{s.position.x - c.x, s.position.y - c.y};
      if (d.x * d.x + d.y * d.y < (kRange + s.half) * (kRange + s.half) ||
          CircleMeetsBox(s.position, s.half, {c.x, c.y}, {kEnemyHalf, kEnemyHalf}))
        return true;
    }
    return false;
  }
  void Step() {
    world.Step(0.02f, 8, 3);
    // Each enemy in every cell its box, grown by a bullet's radius, overlaps.
    for (auto& cell : enemyCells) cell.clear();
    for (size_t e = 0; e < enemies.size(); ++e) {
      const b2Vec2 c = enemies[e]->GetPosition();
      const float reach = kRange + kBulletRadius;
      for (int y = std::max(0, int(std::floor(c.y - reach))); y <= std::min(kH - 1, int(std::floor(c.y + reach))); ++y)
        for (int x = std::max(0, int(std::floor(c.x - reach))); x <= std::min(kW - 1, int(std::floor(c.x + reach))); ++x)
          enemyCells[y * kW + x].push_back(static_cast<uint8_t>(e));
    }
    const auto& cells = TheLevel().freeCells;
    for (Shot& s : shots) {
      s.position = s.position + s.velocity * 0.02f;
      if (!MeetsWall(s) && !MeetsBody(s)) continue;
      ++bulletHits;
      const auto c = cells[rng() % cells.size()];
      s.position = {c.first, c.second};
    }
  }
};

void BM_OurStep(benchmark::State& state) {
  OurScene scene(static_cast<int>(state.range(0)));
  // Fifty steps let the enemies fall and the bullets spread before the timing. Hits made until
  // then are subtracted below.
  for (int i = 0; i < 50; ++i) scene.Step();
  const long hits0 = scene.counters.bulletHits;
  long steps = 0;
  for (auto _ : state) {
    scene.Step();
    ++steps;
  }
  state.counters["bulletHitsPerStep"] = double(scene.counters.bulletHits - hits0) / steps;
  state.counters["bulletsLost"] = double(scene.counters.bulletsLost);
  // Checked only after the timed loop, and after the hit rate was read, because these steps add
  // hits of their own.
  scene.CheckedSteps(200);
  state.counters["missedContacts"] = double(scene.counters.missedContacts);
  state.counters["touchingPairs"] = double(scene.physics->touchingPairCount());
}

// A raw twin (RawScene, GridLimitScene) after 50 warm-up steps.
template <class Scene>
void StepTwin(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 50; ++i) scene.Step();
  const long hits0 = scene.bulletHits;
  long steps = 0;
  for (auto _ : state) {
    scene.Step();
    ++steps;
  }
  state.counters["bulletHitsPerStep"] = double(scene.bulletHits - hits0) / steps;
}

void BM_RawStep(benchmark::State& state) { StepTwin<RawScene>(state); }
void BM_GridLimitStep(benchmark::State& state) { StepTwin<GridLimitScene>(state); }

BENCHMARK(BM_OurStep)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStep)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridLimitStep)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--callgrind") == 0) {
    const bool ours = std::strcmp(argv[2], "ours") == 0, limit = std::strcmp(argv[2], "limit") == 0;
    const int bullets = std::atoi(argv[3]), steps = std::atoi(argv[4]);
    if (ours) {
      OurScene s(bullets);
      for (int i = 0; i < 50; ++i) s.Step();
      CALLGRIND_START_INSTRUMENTATION;
      for (int i = 0; i < steps; ++i) s.Step();
      CALLGRIND_STOP_INSTRUMENTATION;
      s.CheckedSteps(200);
      std::printf("ours bullets=%d hits=%ld lost=%ld missed=%ld (200 checked steps) rects=%zu\n", bullets,
                  s.counters.bulletHits, s.counters.bulletsLost, s.counters.missedContacts, TileCollider::MergeCells(*s.engine.world().FindComponentOfType<TileLayer>()).size());
    } else if (limit) {
      GridLimitScene s(bullets);
      for (int i = 0; i < 50; ++i) s.Step();
      CALLGRIND_START_INSTRUMENTATION;
      for (int i = 0; i < steps; ++i) s.Step();
      CALLGRIND_STOP_INSTRUMENTATION;
      std::printf("limit bullets=%d hits=%ld\n", bullets, s.bulletHits);
    } else {
      RawScene s(bullets);
      for (int i = 0; i < 50; ++i) s.Step();
      CALLGRIND_START_INSTRUMENTATION;
      for (int i = 0; i < steps; ++i) s.Step();
      CALLGRIND_STOP_INSTRUMENTATION;
      std::printf("raw bullets=%d hits=%ld\n", bullets, s.bulletHits);
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

/*
 * Runs pooled creatures on a flat floor and checks how they move, rest, turn and die. Templates
 * written as inline JSON go through MakePool, which leaves inactive copies ready; a test places or
 * spawns a copy, puts trigger markers in its way, steps the engine and reads the velocity of its
 * Rigidbody. The last test joins this to a spawner and a gun, so that the score, the kill count
 * and the spawn counters are checked along the same path. Positions and box sizes matter
 * throughout, because contacts drive the behaviour.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/AlienCreatureAI.h"
#include "game/enemy/BaseEnemy.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/EnemySpawner.h"
#include "game/weapon/BulletSpawner.h"
#include "tests/enemy/EnemyTestScene.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Enemy::AlienCreatureAI;
using TavrelGames::Aerowisp::Character::Enemy::BaseEnemy;
using TavrelGames::Aerowisp::Character::Enemy::EnemyHealth;
using TavrelGames::Aerowisp::Character::Enemy::EnemySpawner;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Weapon::BulletSpawner;
using TavrelGames::Aerowisp::Weapon::PoolType;

namespace {

// A walking creature: a solid body, and a range area as a child trigger.
std::string CreatureTemplate(bool rests) {
  // The flag is spliced in as a bare JSON true or false. Zero friction keeps the floor from
  // slowing the body, so velocities can be compared with fixed numbers. The range box is 2 wide
  // around a body 1 wide, so it reaches 0.5 further on each side.
  return std::string(R"({"objects": [{"id": 1, "name": "Creature", "layer": "Enemy", "components": [
    {"type": "Engine.Physics.Rigidbody", "fields": {"freezeRotation": true}},
    {"type": "Engine.Physics.BoxCollider", "fields": {"size": [1, 1], "friction": 0}},
    {"type": "TavrelGames.Aerowisp.Character.Enemy.EnemyHealth"},
    {"type": "TavrelGames.Aerowisp.Character.Enemy.BaseEnemy", "fields": {"points": 100}},
    {"type": "TavrelGames.Aerowisp.Character.Enemy.AlienCreatureAI", "fields": {"shouldIdleInIntervall": )") +
         (rests ? "true" : "false") + R"(}}],
    "children": [{"id": 2, "name": "Range", "layer": "Range", "components": [
      {"type": "Engine.Physics.BoxCollider", "fields": {"size": [2, 1], "isTrigger": true}},
      {"type": "RangeCheck"}]}]}]})";
}

// The PlayerBullet layer ignores the Range layer in the scene's settings, so a shot meets the
// creature's body and not the wider area around it.
constexpr const char* kBulletTemplate = R"({"objects": [{"id": 1, "name": "Shot", "tag": "Bullet", "layer": "PlayerBullet",
  "components": [{"type": "Engine.Physics.Rigidbody", "fields": {"bodyType": 1, "gravityScale": 0}},
                 {"type": "Engine.Physics.BoxCollider", "fields": {"size": [0.2, 0.2], "isTrigger": true}},
                 {"type": "TavrelGames.Aerowisp.Weapon.BaseBullet"}]}]})";

class CreatureTest : public aw_test::EnemyScene {
 protected:
  // Layer 4 is Ground in the scene's list. The floor is 1 high and centred at y -1, so its top
  // lies at -0.5, just where the underside of a creature at y 0 is. It spans x -20 to 20.
  CreatureTest() {
    auto* floor = engine.world().CreateObject("Floor");
    floor->SetLayer(4);
    floor->transform().SetPosition(engine::Vec2{0, -1});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1});
  }

  // A marker is a trigger, so it reports contact without blocking the creature. Tag and layer are
  // set before the collider is added. The layer is an index into the scene's list: 1 is Player, 0
  // is Default.
  engine::GameObject* Marker(const char* tag, int layer, engine::Vec2 at, engine::Vec2 size) {
    auto* o = engine.world().CreateObject(tag);
    o->SetTag(tag);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o;
  }

  static float VelocityX(engine::GameObject* o) { return o->GetComponent<engine::Rigidbody>()->velocity().x; }
};

}  // namespace

TEST_F(CreatureTest, VelocityIsTheSpeedTimesTheStepAndRisesWithThePlayerInRange) {
  auto* pool = MakePool(CreatureTemplate(false).c_str(), "EnemyPool", 2);
  engine::GameObject* walker = pool->pooledObjects[0].get();
  engine::GameObject* runner = pool->pooledObjects[1].get();
  walker->transform().SetPosition(engine::Vec2{-10, 0});
  runner->transform().SetPosition(engine::Vec2{10, 0});
  Marker("Player", 1, {10.8f, 0}, {0.2f, 0.2f});  // inside the runner's range, clear of its body
  walker->SetActive(true);
  runner->SetActive(true);
  engine.StepFrames(3);
  // Negative x is to the left. The walker's range covers -11 to -9 and holds no marker, so it
  // shows the slower pace; both copies come from one template and differ only in what is near
  // them.
  EXPECT_NEAR(VelocityX(walker), -0.086f, 1e-4);
  EXPECT_NEAR(VelocityX(runner), -0.174f, 1e-4);

  walker->GetComponent<EnemyHealth>()->InfilictDamage(1000, false);
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(VelocityX(walker), 0) << "a dead creature stands";
}

TEST_F(CreatureTest, ARestRunsItsTwoSecondsEvenWithThePlayerArriving) {
  auto* pool = MakePool(CreatureTemplate(true).c_str(), "EnemyPool", 1);
  engine::GameObject* creature = pool->pooledObjects[0].get();
  creature->SetActive(true);
  engine.StepFrames(2);  // the first rest is called at once
  EXPECT_TRUE(creature->GetComponent<AlienCreatureAI>()->shouldIdle);
  // The marker covers x 0.7 to 0.9: inside the range, which ends at 1, and outside the body, which
  // ends at 0.5.
  Marker("Player", 1, {0.8f, 0}, {0.2f, 0.2f});
  engine.StepFrames(55);  // 1.9 s
  EXPECT_FLOAT_EQ(VelocityX(creature), 0);
  // At 30 frames a second the 57 frames so far make 1.9 s, just short of the rest's end; these ten
  // bring it to about 2.2 s.
  engine.StepFrames(10);
  EXPECT_NEAR(VelocityX(creature), -0.174f, 1e-4) << "runs after the rest";
}

// The whole road of one kill: spawn from a pool, walk, turn at a marker, shot by
// pooled bullets, die, credit points times the multiplier, back to the pool.
TEST_F(CreatureTest, ACreatureWalksTurnsIsShotDiesScoresAndReturnsToItsPool) {
  auto* pool = MakePool(CreatureTemplate(false).c_str(), "EnemyPool", 1);
  auto* point = MakeWith<EnemySpawner>("Spawn", [&](EnemySpawner& s) {
    s.poolSystems.emplace_back(pool);
    s.spawnRepeatedly = false;
  });
  engine.StepFrames(1);
  ASSERT_TRUE(point->SpawnCharacter(0, false));
  engine::GameObject* creature = pool->pooledObjects[0].get();
  Marker("TurnAround", 0, {-1.6f, 0}, {0.2f, 2});

  int frames = 0;
  // Zero counts as not yet turned, since the creature may not have moved yet. The cap of 600
  // frames is 20 s, enough for about 1.7 units at the walking pace of 0.086, while the body's left
  // edge at -0.5 has 1.0 to go to the marker's edge at -1.5.
  while (VelocityX(creature) <= 0 && frames < 600) {
    engine.StepFrames(1);
    ++frames;
  }
  ASSERT_GT(VelocityX(creature), 0) << "turned at the marker";
  EXPECT_LT(creature->transform().localScale().x, 0) << "mirrored: the template faces left";
  const float turnedAt = creature->transform().position().x;
  engine.StepFrames(60);
  EXPECT_GT(creature->transform().position().x, turnedAt) << "walks away from the marker";

  MakePool(kBulletTemplate, "PlayerBulletPool", 10);
  // The gun stands to the right of the creature and fires at 180 degrees, back along the floor
  // line. It is given a pool type and no pointer, so the tagged bullet pool is made before it.
  auto* gun = MakeWith<BulletSpawner>("Gun", [](BulletSpawner& s) {
    s.pool = PoolType::PlayerBullet;
    s.bulletSpeed = 20;
    s.degreeToFire = 180;
  }, {6, 0});
  *PlayerHealth::pointMultiplier = 3;
  auto* health = creature->GetComponent<EnemyHealth>();
  // Stops at the first shot that leaves no health; the limit of 40 keeps a gun that misses from
  // looping forever.
  for (int shot = 0; shot < 40 && health->currentHealth > 0; ++shot) {
    gun->ReleaseBullet();
    engine.StepFrames(5);
  }
  ASSERT_EQ(health->currentHealth, 0) << "shot dead";
  // The multiplier was set to 3 and the kill raises it to 4 before the credit, so 100 points
  // become 400.
  EXPECT_EQ(GameHandler::GetScore(), 100 * 4) << "points at level 1 times the risen multiplier";
  EXPECT_EQ(GameHandler::GetKilledEnemiesThisRound(), 1);
  EXPECT_EQ(*EnemySpawner::TotalEnemiesSpawned, 1);

  // Called by its name, as an animation event would do it. Until then the dead creature still
  // counts as spawned, which is why the total is 1 above and 0 below.
  EXPECT_TRUE(creature->CallOperation("Disable")) << "as the death animation ends";
  EXPECT_FALSE(creature->activeSelf());
  EXPECT_EQ(*EnemySpawner::TotalEnemiesSpawned, 0);
  EXPECT_EQ(point->enemiesSpawnedAtThisSpawner, 0);
  EXPECT_EQ(pool->GetObjectFromPool(), creature) << "free in its pool again";
}

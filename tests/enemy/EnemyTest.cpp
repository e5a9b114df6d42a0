/*
 * Checks the rules around an enemy's life: what its level does to points, damage and health, what
 * a kill credits, and when spawners let another one in. Enemies are either built directly and put
 * through off and on cycles, since activation is where level-based values are worked out, or drawn
 * from pools by spawners and a controller. Score, coins, multiplier and the spawn totals are
 * reached through statics shared by the objects of a test, so expected numbers depend on the order
 * of kills and spawns within it.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/AlienCreatureAI.h"
#include "game/enemy/BaseEnemy.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/EnemySpawner.h"
#include "game/enemy/EnemySpawnerController.h"
#include "game/world/SparkleAnimationHandler.h"
#include "tests/enemy/EnemyTestScene.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Enemy::AlienCreatureAI;
using TavrelGames::Aerowisp::Character::Enemy::BaseEnemy;
using TavrelGames::Aerowisp::Character::Enemy::EnemyHealth;
using TavrelGames::Aerowisp::Character::Enemy::EnemySpawner;
using TavrelGames::Aerowisp::Character::Enemy::EnemySpawnerController;
using TavrelGames::Aerowisp::Data::GameHandler;

namespace {

// Health before the base, so a kill is scored with the multiplier after its rise.
constexpr const char* kEnemyTemplate = R"({"objects": [{"id": 1, "name": "Enemy", "components": [
  {"type": "TavrelGames.Aerowisp.Character.Enemy.EnemyHealth"},
  {"type": "TavrelGames.Aerowisp.Character.Enemy.BaseEnemy"}]}]})";

class EnemyTest : public aw_test::EnemyScene {
 protected:
  // Health is added before the base, as in the template above, so that the multiplier has risen by
  // the time the kill is scored. The points are set while the object is still detached, so the
  // first activation already sees them.
  EnemyHealth* Enemy(int points = 10) {
    auto* object = engine.world().CreateDetached("Enemy");
    auto* health = object->AddComponent<EnemyHealth>();
    object->AddComponent<BaseEnemy>()->points = points;
    engine.world().Adopt(object);
    return health;
  }
  // Going inactive and active again reruns the activation step, which recomputes the level-based
  // values and refills health. A test that changes a level or a death count must call this before
  // it reads the results.
  static void Respawn(engine::GameObject& o) {
    o.SetActive(false);
    o.SetActive(true);
  }
  // Deals exactly the health that is left. An enemy already killed has none, so it has to be
  // respawned before it can be killed again.
  static void Kill(EnemyHealth& h) { h.InfilictDamage(h.currentHealth, false); }

  // Repeated spawning is off, so that the counts come only from the calls a test makes. The
  // configure function runs last and can override both settings before the spawner enters the
  // world.
  EnemySpawner* Spawner(TavrelGames::Utilities::PoolSystem* pool, const std::function<void(EnemySpawner&)>& configure) {
    return MakeWith<EnemySpawner>("Spawn", [&](EnemySpawner& s) {
      s.poolSystems.emplace_back(pool);
      s.spawnRepeatedly = false;
      configure(s);
    });
  }
};

}  // namespace

TEST_F(EnemyTest, PointsOfAKillFollowLevelDeathsAndBase) {
  struct Case {
    int base, level, deaths, expect;
  };
  // Level and deaths both count towards the bonus: base 100 pays 100 at level 4, but 101 either at
  // level 5 or at level 4 with one death. Base 10 at level 50 gains 2.
  const Case cases[] = {{10, 1, 0, 10}, {10, 50, 0, 12}, {100, 5, 0, 101}, {100, 4, 0, 100}, {100, 4, 1, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " at level " << c.level << " after " << c.deaths);
    EnemyHealth* health = Enemy(c.base);
    health->currentHealthLevel = c.level;
    health->deathCounter = c.deaths;
    Respawn(health->gameObject());
    EXPECT_EQ(health->GetComponent<BaseEnemy>()->points, c.expect);
  }
}

TEST_F(EnemyTest, ContactDamageIsCappedAndMaximumHealthFollowsTheLevel) {
  EnemyHealth* health = Enemy();
  auto* enemy = health->GetComponent<BaseEnemy>();
  // Large enough that the result passes the cap of 750. The cap is applied when the enemy is
  // activated, so calling the calculation directly still gives the larger number.
  enemy->baseDamageToPlayer = 100000;
  Respawn(health->gameObject());
  EXPECT_EQ(enemy->damageToPlayerOnContact, 750);
  EXPECT_GT(enemy->CalculateDamageToPlayerOnContact(1, 1), 750) << "the operation itself is uncapped";
  health->currentHealthLevel = 10;
  Respawn(health->gameObject());
  EXPECT_EQ(health->maximumHealth, health->CaluclateMaxHealth(1, 10));
  EXPECT_EQ(health->currentHealth, health->maximumHealth);
}

TEST_F(EnemyTest, EveryThirdDeathRaisesTheLevelAndEveryDeathTheMultiplier) {
  EnemyHealth* health = Enemy();
  std::vector<int> levels;
  // The level is read straight after each kill, so a rise shows at the death itself and not at the
  // next activation. Deaths 3, 6 and 9 lift it to 2, 3 and 4, while the multiplier climbs by one
  // each time, from 1 to 10.
  for (int death = 1; death <= 9; ++death) {
    Respawn(health->gameObject());
    Kill(*health);
    levels.push_back(health->currentHealthLevel);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4}));
  EXPECT_EQ(PlayerHealth::GetPointsMultiplier(), 10);
  EXPECT_EQ(GameHandler::GetKilledEnemiesThisRound(), 9);

  // 48 plus 5 would be 53, but 50 is the highest level. The three kills after it are deaths 10 to
  // 12, so another rise falls due at the twelfth and must leave the level at 50.
  health->currentHealthLevel = 48;
  health->GetComponent<BaseEnemy>()->IncreaseLevel(5);
  EXPECT_EQ(health->currentHealthLevel, 50);
  for (int i = 0; i < 3; ++i) {
    Respawn(health->gameObject());
    Kill(*health);
  }
  EXPECT_EQ(health->currentHealthLevel, 50);

  EnemyHealth* never = Enemy();
  // Zero deaths to level up means that the level never rises through deaths; four kills go past
  // the usual three.
  never->deathsToLevelUp = 0;
  for (int i = 0; i < 4; ++i) {
    Respawn(never->gameObject());
    Kill(*never);
  }
  EXPECT_EQ(never->currentHealthLevel, 1);
}

TEST_F(EnemyTest, AKillIsCreditedWithTheMultiplierAndDamageIsScaledOncePerCopy) {
  *PlayerHealth::pointMultiplier = 4;
  EnemyHealth* health = Enemy(10);
  // Read after the enemy has entered the world, so the value is already scaled. The two respawns
  // must leave it unchanged, or a reused copy would take more damage from each bullet every time
  // it came back.
  const int perBullet = health->damagePerBullet;
  Respawn(health->gameObject());
  Respawn(health->gameObject());
  EXPECT_EQ(health->damagePerBullet, perBullet) << "reactivation does not multiply again";
  Kill(*health);
  EXPECT_EQ(GameHandler::GetScore(), 10 * 5) << "the multiplier rose before the credit";
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 1);
}

// The health may be named in the template or found on the object: the kill is
// credited once either way.
TEST_F(EnemyTest, AKillIsCreditedWhetherTheTemplateNamesTheHealthOrNot) {
  // The first template sets no points, so its expected 20 rests on the default of 10 in BaseEnemy.
  // The second names both the points and the health.
  const char* const templates[] = {
      kEnemyTemplate,
      R"({"objects": [{"id": 1, "name": "Enemy", "components": [
        {"type": "TavrelGames.Aerowisp.Character.Enemy.EnemyHealth"},
        {"type": "TavrelGames.Aerowisp.Character.Enemy.BaseEnemy", "fields": {"points": 10,
          "enemyHealth": {"object": 1, "component": "TavrelGames.Aerowisp.Character.Enemy.EnemyHealth"}}}]}]})"};
  for (const char* json : templates) {
    SCOPED_TRACE(json);
    // Both passes share one session, so score, coins and multiplier go back to their starting
    // values; otherwise the first kill would show in the second result. A kill credited twice
    // would show as two coins.
    GameHandler::Instance()->ResetScore();
    GameHandler::ResetCoins();
    *PlayerHealth::pointMultiplier = 1;
    engine::GameObject* copy = MakePool(json, "EnemyPool", 1)->GetObjectFromPool();
    ASSERT_NE(copy, nullptr);
    copy->SetActive(true);
    Kill(*copy->GetComponent<EnemyHealth>());
    EXPECT_EQ(GameHandler::GetScore(), 10 * 2) << "the points times the risen multiplier";
    EXPECT_EQ(GameHandler::GetCollectedCoins(), 1) << "the coin reward";
    copy->SetActive(false);
  }
}

TEST_F(EnemyTest, PointsIntervalsSpawnOncePerMultiple) {
  auto* pool = MakePool(kEnemyTemplate, "EnemyPool", 10);
  EnemySpawner* spawner = Spawner(pool, [](EnemySpawner& s) {
    s.spawnOnPoints = true;
    // Raised above the usual two per spawner, so that only the score decides whether an enemy
    // appears.
    s.maximumEnemySpwansAtOnce = 10;
    s.spawnClip.asset = std::make_shared<engine::AudioClip>();
  });
  struct Step {
    int64_t score;
    int spawnedSoFar;
  };
  // The interval is 5000. Going from 14000 to 22000 passes both 15000 and 20000 but adds one
  // enemy: a call spawns at most once, however many multiples were skipped.
  const Step steps[] = {{0, 0}, {4999, 0}, {5000, 1}, {9999, 1}, {10000, 2}, {14000, 2}, {22000, 3}};
  for (const Step& s : steps) {
    spawner->DoOnPointsReached(s.score);
    EXPECT_EQ(spawner->enemiesSpawnedAtThisSpawner, s.spawnedSoFar) << "score " << s.score;
  }
  GameHandler::AddScore(30000);
  EXPECT_EQ(spawner->enemiesSpawnedAtThisSpawner, 4) << "listens to the session's score";

  // This one has its spawn sound switched off and no clip assigned, and reaching 5000 then brings
  // out no enemy.
  EnemySpawner* silent = Spawner(pool, [](EnemySpawner& s) {
    s.spawnOnPoints = true;
    s.playSoundOnSpawn = false;
  });
  silent->DoOnPointsReached(5000);
  EXPECT_EQ(silent->enemiesSpawnedAtThisSpawner, 0);
}

TEST_F(EnemyTest, LimitsRefuseNormalSpawnsButNotForcedOnes) {
  // The pool of 50 is larger than the 41 enemies alive at the end, so a refusal comes from a limit
  // and not from a pool that has run out.
  auto* pool = MakePool(kEnemyTemplate, "EnemyPool", 50);
  EnemySpawner* spawner = Spawner(pool, [](EnemySpawner&) {});
  engine.StepFrames(1);  // start steps empty the shared list
  EXPECT_TRUE(spawner->SpawnCharacter(0, false));
  EXPECT_TRUE(spawner->SpawnCharacter(0, false));
  EXPECT_FALSE(spawner->SpawnCharacter(0, false)) << "per-spawner maximum";
  EXPECT_TRUE(spawner->SpawnCharacter(0, true));
  EXPECT_EQ(spawner->enemiesSpawnedAtThisSpawner, 3);
  // The list entry is copied, so the enemy can still be checked after Disable. The next front must
  // be another enemy, as only a second one leaving brings this spawner from two down to one and
  // below its maximum.
  auto alive = EnemySpawner::spawnedEnemies->front();
  alive->GetComponent<BaseEnemy>()->Disable();
  EXPECT_FALSE(alive->activeSelf());
  EXPECT_EQ(*EnemySpawner::TotalEnemiesSpawned, 2);
  EXPECT_FALSE(spawner->SpawnCharacter(0, false)) << "still two of this spawner";
  alive = EnemySpawner::spawnedEnemies->front();
  alive->GetComponent<BaseEnemy>()->Disable();
  EXPECT_TRUE(spawner->SpawnCharacter(0, false));

  spawner->maximumEnemySpwansAtOnce = 100;
  // Ends at the first refusal. With the spawner's own maximum at 100, that is the shared limit of
  // 40, and the forced spawn after it makes 41.
  while (spawner->SpawnCharacter(0, false)) {
  }
  EXPECT_EQ(*EnemySpawner::TotalEnemiesSpawned, *EnemySpawner::MaximumAmountOfEnemiesAtOnce);
  EXPECT_TRUE(spawner->SpawnCharacter(0, true));
  EXPECT_EQ(*EnemySpawner::TotalEnemiesSpawned, 41);
}

TEST_F(EnemyTest, ARaisedLevelWideLimitLetsMoreCreaturesIn) {
  auto* pool = MakePool(kEnemyTemplate, "EnemyPool", 120);
  // The spawner maximum of 200 and the pool of 120 both lie above twice the usual 40, so the loop
  // can only stop at the shared limit of 80.
  EnemySpawner* spawner = Spawner(pool, [](EnemySpawner& s) { s.maximumEnemySpwansAtOnce = 200; });
  engine.StepFrames(1);
  const int usual = *EnemySpawner::MaximumAmountOfEnemiesAtOnce;
  *EnemySpawner::MaximumAmountOfEnemiesAtOnce = 2 * usual;
  while (spawner->SpawnCharacter(0, false)) {
  }
  EXPECT_EQ(*EnemySpawner::TotalEnemiesSpawned, 2 * usual);
}

TEST_F(EnemyTest, RoundSpawnsRaiseTheLevelOfReusedCopies) {
  // With a single copy and no growth, each spawn reuses the same enemy, so its level adds up: 3,
  // then 4 and 5 from the two calls, then 12 from the spawner's own increase of 7. Disable has to
  // run between spawns, or the pool would have no copy to give.
  auto* pool = MakePool(kEnemyTemplate, "EnemyPool", 1);
  pool->pooledObjects[0]->GetComponent<EnemyHealth>()->currentHealthLevel = 3;
  EnemySpawner* spawner = Spawner(pool, [](EnemySpawner& s) { s.increaseLevelAmount = 7; });
  auto* controller = MakeWith<EnemySpawnerController>("Controller", [&](EnemySpawnerController& c) {
    c.enemySpawners.emplace_back(spawner);
  });
  EXPECT_EQ(EnemySpawnerController::Instance(), controller);
  engine::GameObject* copy = pool->pooledObjects[0].get();
  controller->SpawnAtAllPoints(1, true);
  EXPECT_EQ(copy->GetComponent<EnemyHealth>()->currentHealthLevel, 4);
  copy->GetComponent<BaseEnemy>()->Disable();
  controller->SpawnAtAllPoints(1, true);
  EXPECT_EQ(copy->GetComponent<EnemyHealth>()->currentHealthLevel, 5);
  copy->GetComponent<BaseEnemy>()->Disable();
  engine.StepFrames(1);  // the controller's start spawns with each spawner's own increase
  EXPECT_EQ(copy->GetComponent<EnemyHealth>()->currentHealthLevel, 12);
  EXPECT_TRUE(copy->activeSelf());
}

TEST_F(EnemyTest, ASpawnerWithoutPoolsRemovesItself) {
  EnemySpawner* spawner = MakeWith<EnemySpawner>("Empty point", [](EnemySpawner&) {});
  // Taken before the frame runs, because the spawner pointer can't be used once its object is
  // gone. The reference turns false when the object is destroyed. MakeWith is called directly
  // here, as the Spawner helper would add a pool.
  engine::Ref<engine::GameObject> object(&spawner->gameObject());
  engine.StepFrames(1);
  EXPECT_FALSE(object);
}

TEST_F(EnemyTest, EveryHitPlaysTheHitEffectOfTheEnemysColoursAtItsPosition) {
  using TavrelGames::Aerowisp::VFX::SparkleAnimationHandler;
  using TavrelGames::Aerowisp::VFX::SparkleAnimationType;
  auto* effect = engine.world().CreateObject("Sparkle");
  effect->SetTag("SparkleAnimation");
  effect->AddComponent<SparkleAnimationHandler>();

  struct Case {
    const char* what;
    std::vector<SparkleAnimationType> colours;
    bool random, invincible, expectMoved;
  };
  // The effect moves if the enemy has a colour of its own or may use a random one. With neither it
  // stays put, and being invincible makes no difference to it.
  const Case cases[] = {
      {"its own colours", {SparkleAnimationType::Red}, false, false, true},
      {"any colour", {}, true, false, true},
      {"no colours given", {}, false, false, false},
      {"also when the hit does no damage", {SparkleAnimationType::Green}, false, true, true},
  };
  float x = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the origin before each hit, so an effect that did not move is told by its y of 0
    // instead of 2. The x differs for each enemy, so a position left from an earlier case can't
    // pass.
    effect->transform().SetPosition(engine::Vec2{0, 0});
    EnemyHealth* health = Enemy();
    health->transform().SetPosition(engine::Vec2{x, 2});
    health->animationsToUse = c.colours;
    health->useRandomAnimationColor = c.random;
    health->invincible = c.invincible;
    health->InfilictDamage(1, false);
    const engine::Vec3 at = effect->transform().position();
    EXPECT_EQ(at.x == x && at.y == 2, c.expectMoved) << at.x << "," << at.y;
    x += 1;
  }
}

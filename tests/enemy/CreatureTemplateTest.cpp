// The creature and projectile templates as the level uses them, loaded from the
// assets and stepped headless with the real animation controllers.

#include "HeadlessGame.h"
#include "TestFolder.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/data/ProjectSettings.h"
#include "engine/scene/SceneData.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/character/TransformBar.h"
#include "game/character/PlayerHealth.h"
#include "game/enemy/AlienCreatureAI.h"
#include "game/enemy/AlienFlyEnemy.h"
#include "game/enemy/BaseEnemy.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/LaserFlea.h"
#include "game/enemy/RangeCheck.h"
#include "game/enemy/TransformGetter.h"
#include "game/items/ItemDropper.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/weapon/BaseBullet.h"
#include "game/weapon/Bomb.h"
#include "game/weapon/BulletSpawner.h"
#include "game/weapon/PoolSystem.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Enemy::AlienCreatureAI;
using TavrelGames::Aerowisp::Character::Enemy::AlienFlyEnemy;
using TavrelGames::Aerowisp::Character::Enemy::BaseEnemy;
using TavrelGames::Aerowisp::Character::Enemy::EnemyHealth;
using TavrelGames::Aerowisp::Character::Weapon::Bomb;
using TavrelGames::Aerowisp::Character::Enemy::LaserFlea;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::Weapon::BaseBullet;
using TavrelGames::Aerowisp::Weapon::BulletSpawner;
using TavrelGames::Aerowisp::Weapon::PoolType;
using TavrelGames::Utilities::PoolSystem;

namespace {

// Gives the layer's index, not a mask; a query mask needs 1u << Layer(name). A name the current
// settings do not know fails at value() instead of yielding a wrong layer.
int Layer(const char* name) { return engine::ProjectSettings::Current().LayerIndex(name).value(); }

// Reads the whole file into a string. A file that cannot be opened gives an empty string, so the
// problem surfaces in whoever parses the text.
std::string ReadAsset(const char* name) {
  std::ifstream in(std::string(AW_ASSET_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CreatureTemplates : public ::testing::Test {
 protected:
  CreatureTemplates()
      : engine({.dataFolder = aw_test::ProcessTempFolder("aerowisp-creature-templates"),
                .resourceFolder = AW_ASSET_DIR,
                .logToFile = false}) {
    // Other fixtures in this program install their own layers.
    engine::ProjectSettings::SetCurrent(engine::ProjectSettings::Parse(ReadAsset("ProjectSettings.json"), "assets"));
    aw_test::InstallHeadlessGame(engine);
    engine::Time::SetTimeScale(1);
    SavegameHandler::SetHealthLevel(0);
    GameHandler::Instance()->ResetScore();
    *GameHandler::selectedLevel = 1;
    *GameHandler::selectedLevelDifficulty = 1;

    auto* floor = engine.world().CreateObject("Floor");
    floor->SetTag("Ground");
    floor->SetLayer(Layer("Ground"));
    floor->transform().SetPosition(engine::Vec2{0, -0.5f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1});
  }

  engine::GameObject* Spawn(const char* path, engine::Vec2 at) {
    return engine::TemplateRef::Load(path).Instantiate(engine.world(), {at.x, at.y, 0});
  }

  // Builds a pool whose object carries the tag as both name and tag. The object is made detached
  // so that the template, amount and growth setting are in place before Adopt brings it into the
  // world. Growth is off, so a pool of 1 can hand out just the one copy, which the reuse tests
  // depend on.
  PoolSystem* Pool(const char* path, const char* tag, int amount) {
    auto* object = engine.world().CreateDetached(tag);
    object->SetTag(tag);
    auto* pool = object->AddComponent<PoolSystem>();
    pool->pooledObject = engine::TemplateRef::Load(path);
    pool->poolAmount = amount;
    pool->willGrow = false;
    engine.world().Adopt(object);
    return pool;
  }

  // Lists the copies currently in use. Empty references are skipped, and the pointers returned are
  // not owning, so they are good only while the pool's copies exist.
  static std::vector<engine::GameObject*> Active(PoolSystem* pool) {
    std::vector<engine::GameObject*> out;
    for (auto& copy : pool->pooledObjects)
      if (copy && copy->activeSelf()) out.push_back(copy.get());
    return out;
  }

  // Steps until `done` holds or `seconds` have passed; true when it held.
  template <class F>
  bool StepUntil(float seconds, F done) {
    // Seconds become frames at 30 a second, so 2 means 60 steps. The condition is tested before
    // each step and once more after the last, so a result reached in the final frame still counts.
    for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
      if (done()) return true;
      engine.StepFrames(1);
    }
    return done();
  }

  engine::Engine engine;
};

struct TemplateCase {
  const char* path;
  const char* tag;
  const char* layer;
  // False marks a projectile; the test demands that a template is one or the other.
  bool creature;
  bool walks = true;  // a ground creature, with its range check
};

class TemplateLoads : public CreatureTemplates, public ::testing::WithParamInterface<TemplateCase> {};

// Searches the object's own components, not those of its children. Components without type
// information are passed over.
bool HasOperation(const engine::GameObject& object, const std::string& operation) {
  for (const auto& c : object.components())
    if (c->typeInfo() && c->typeInfo()->FindOperation(operation)) return true;
  return false;
}

}  // namespace

// Each template builds, carries its tag and layer, and every frame event of its
// animation controller names an operation one of its components has (the animator
// drops unknown ones silently).
TEST_P(TemplateLoads, BuildsWithItsTagLayerPartsAndAnimationOperations) {
  const TemplateCase& c = GetParam();
  engine::GameObject* object = Spawn(c.path, {0, 0});
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->tag(), c.tag);
  EXPECT_EQ(object->layer(), Layer(c.layer));
  const bool projectile = object->GetComponent<BaseBullet>() || object->GetComponent<Bomb>();
  // Compares two booleans for being different: a creature must carry neither BaseBullet nor Bomb,
  // and a projectile must carry at least one.
  EXPECT_NE(projectile, c.creature);
  if (c.creature) {
    EXPECT_NE(object->GetComponent<EnemyHealth>(), nullptr);
    EXPECT_NE(object->GetComponent<BaseEnemy>(), nullptr);
    EXPECT_NE(object->GetComponent<TavrelGames::Aerowisp::Items::ItemDropper>(), nullptr);
    // The argument true includes inactive children, which is needed because the bar is switched
    // off at full health.
    EXPECT_NE(object->GetComponentInChildren<TavrelGames::Aerowisp::Character::TransformBar>(true), nullptr);
  }
  // Fliers set walks to false and are not required to have a range check.
  if (c.creature && c.walks) {
    EXPECT_NE(object->GetComponentInChildren<RangeCheck>(true), nullptr);
    engine::GameObject* range = object->FindChild("Range");
    ASSERT_NE(range, nullptr);
    // The range sits on a child with a layer of its own, separate from the body's layer checked
    // above.
    EXPECT_EQ(range->layer(), Layer("EnemyRange"));
  }
  if (auto* animator = object->GetComponent<engine::Animator>()) {
    // Asserted before the loops, which read the controller's states through this asset.
    ASSERT_TRUE(animator->controller.asset) << c.path;
    for (const auto& state : animator->controller.asset->states)
      for (const auto& event : state.events)
        EXPECT_TRUE(HasOperation(*object, event.operation)) << state.name << ": " << event.operation;
  } else {
    EXPECT_FALSE(c.creature) << "a creature is animated";
  }
}

// The fields are path, tag, layer, creature and walks. The three fliers pass false for the last
// one and share the tag AlienFly, while the ground creatures are untagged.
INSTANTIATE_TEST_SUITE_P(Prefabs, TemplateLoads,
                         ::testing::Values(TemplateCase{"Prefabs/PlayerBullet", "Bullet", "PlayerBullet", false},
                                           TemplateCase{"Prefabs/ToxicShot", "ToxicShot", "EnemyBullet", false},
                                           TemplateCase{"Prefabs/ElectroBall", "ElectroBall", "EnemyBullet", false},
                                           TemplateCase{"Prefabs/AlienCreatureAI", "Untagged", "Enemy", true},
                                           TemplateCase{"Prefabs/AlienCreature2", "Untagged", "Enemy", true},
                                           TemplateCase{"Prefabs/AlienCharacter4", "Untagged", "Enemy", true},
                                           TemplateCase{"Prefabs/LaserFlea", "Untagged", "Enemy", true},
                                           TemplateCase{"Prefabs/BossJumper", "Untagged", "Enemy", true},
                                           TemplateCase{"Prefabs/BossCrawler", "Untagged", "Enemy", true},
                                           TemplateCase{"Prefabs/Bomb", "Bomb", "EnemyBullet", false},
                                           TemplateCase{"Prefabs/AlienFly", "AlienFly", "Enemy", true, false},
                                           TemplateCase{"Prefabs/PlayerFollowFly", "AlienFly", "Enemy", true, false},
                                           TemplateCase{"Prefabs/StupidFly", "AlienFly", "Enemy", true, false}));

TEST_F(CreatureTemplates, TheShooterStopsAndFiresToxicShotsAtThePlayer) {
  // The pool is set up before the shooter is spawned, so it is already in the world when the first
  // shot is due.
  PoolSystem* shots = Pool("Prefabs/ToxicShot", "DarkToxicShotPool", 10);
  engine::GameObject* player = Spawn("Prefabs/Player", {-5, 0.8f});
  engine::GameObject* shooter = Spawn("Prefabs/AlienCreature2", {0, 0});
  ASSERT_TRUE(player && shooter);

  ASSERT_TRUE(StepUntil(2, [&] { return !Active(shots).empty(); })) << "a shot leaves the pool";
  engine::GameObject* shot = Active(shots).front();
  // Both positions are taken in the same frame, so the movement of the shot and of the shooter is
  // measured over the same six frames.
  const float shotX = shot->transform().position().x, shooterX = shooter->transform().position().x;
  engine.StepFrames(6);
  // Six frames are 0.2 seconds, so moving more than one unit left means a speed above 5 units a
  // second.
  EXPECT_LT(shot->transform().position().x, shotX - 1) << "flies left, towards the player";
  EXPECT_NEAR(shooter->transform().position().x, shooterX, 0.01f) << "stands while shooting";
}

TEST_F(CreatureTemplates, TheJumperReleasesARingOfElectroBalls) {
  // 80 copies leave room well beyond one ring of 24, so the size of the pool does not limit the
  // count being tested.
  PoolSystem* balls = Pool("Prefabs/ElectroBall", "ElectroBallPool", 80);
  Spawn("Prefabs/Player", {-4, 2.4f});  // in range, above the jumper's run: a touch would take it out of range
  engine::GameObject* jumper = Spawn("Prefabs/AlienCharacter4", {0, 0});
  ASSERT_NE(jumper, nullptr);

  ASSERT_TRUE(StepUntil(4, [&] { return !Active(balls).empty(); })) << "jumps within the attack wait";
  // Taken in the first frame with an active ball, so the whole ring has to be released at once to
  // reach 24.
  const std::vector<engine::GameObject*> ring = Active(balls);
  ASSERT_EQ(ring.size(), 24u);
  // All 24 fly outwards at the same speed; count the directions covered.
  std::vector<bool> sector(24, false);
  for (engine::GameObject* ball : ring) {
    auto* b = ball->GetComponent<BaseBullet>();
    const float angle = std::atan2(b->_ySpeed, b->_xSpeed) * 180 / 3.14159265f;
    // Turns an angle into one of 24 sectors. A ball flying straight down has -90 degrees, which
    // becomes 270 and, divided by 15, sector 18. Rounding 359.9 degrees gives 24, and the modulo
    // brings it back to sector 0.
    sector[static_cast<int>(std::lround((angle < 0 ? angle + 360 : angle) / 15)) % 24] = true;
    EXPECT_NEAR(std::hypot(b->_xSpeed, b->_ySpeed), 5, 1e-3);
  }
  // There are exactly 24 balls, so all 24 sectors being filled also means that no two balls share
  // a direction.
  EXPECT_EQ(std::count(sector.begin(), sector.end(), true), 24) << "one ball every 15 degrees";
}

TEST_F(CreatureTemplates, TheLaserFleaFiresOnItsTimerAndHurtsThePlayerInItsLine) {
  // Placed well to the left of the flea and low over the ground, where the beam has to travel to
  // reach it.
  engine::GameObject* player = Spawn("Prefabs/Player", {-6.5f, 0.5f});
  engine::GameObject* flea = Spawn("Prefabs/LaserFlea", {0, 0});
  ASSERT_TRUE(player && flea);
  auto* health = player->GetComponent<PlayerHealth>();
  const int full = health->currentHealth;
  engine::GameObject* beam = flea->FindChild("Laser")->FindChild("Beam");
  ASSERT_NE(beam, nullptr);

  engine.StepFrames(27);  // 0.9 s: the timer's first shot comes at 1 s
  EXPECT_FALSE(beam->activeSelf());
  EXPECT_EQ(health->currentHealth, full);
  // Waits for lost health rather than for a visible beam, so the beam's contact with the player is
  // covered too.
  ASSERT_TRUE(StepUntil(2, [&] { return health->currentHealth < full; })) << "the beam reaches the player";
  EXPECT_TRUE(StepUntil(2, [&] { return !beam->activeSelf(); })) << "and goes out at the end of the shot";
}

// A sweeping shot turns the beam up to 40 degrees above the ground, towards the
// player in the air, whichever way the flea faces; its collider turns with it.
TEST_F(CreatureTemplates, TheLaserFleaSweepsItsBeamUpwardsFacingEitherWay) {
  auto* physics = engine::PhysicsModule::Current();
  std::vector<float> facings;
  for (float startFacing : {1.0f, -1.0f}) {
    // The two fleas stand at x = 10 and x = -10, and each is switched off after its turn, so
    // neither gets into the other's query.
    engine::GameObject* flea = Spawn("Prefabs/LaserFlea", {startFacing * 10, 0});
    flea->transform().SetLocalScale({startFacing, 1, 1});
    // Makes the shot a sweeping one for certain, so the wait below does not hang on a random
    // choice.
    flea->GetComponent<LaserFlea>()->swipeChance = 100;
    engine::GameObject* laser = flea->FindChild("Laser");
    engine::GameObject* beam = laser->FindChild("Beam");
    // The laser's rotation is negative while the beam rises. Waiting for -38 instead of the full
    // -40 leaves room for the peak falling between two frames.
    ASSERT_TRUE(StepUntil(3, [&] { return laser->transform().localRotation() < -38; })) << "near the sweep's peak";
    flea->GetComponent<engine::Animator>()->speed = 0;  // hold the peak for the query
    // One frame with the animation held, so that the collider has the held pose when it is
    // queried.
    engine.StepFrames(1);

    // Read again from the scale because the flea may have turned round since it was spawned.
    const float facing = flea->transform().lossyScale().x < 0 ? -1.0f : 1.0f;
    facings.push_back(facing);
    const engine::Vec2 origin = flea->transform().position().xy();
    // The sign is flipped so that up is positive, and the degrees become radians: -40 gives about
    // 0.70.
    const float angle = -laser->transform().localRotation() * 3.14159265f / 180;
    const auto beamAt = [&](engine::Vec2 offset) {
      // The mask limits the query to one layer, so the floor and the flea's own body cannot be
      // returned. The result may be null, hence the check before it is compared with the beam.
      engine::Collider* hit = physics->OverlapPoint(origin + offset, 1u << Layer("EnemyBullet"));
      return hit && &hit->gameObject() == beam;
    };
    // The beam starts at the laser (0.45 behind the flea's centre, 0.5 up) and points backwards.
    EXPECT_TRUE(beamAt({facing * (-0.45f - 4.5f * std::cos(angle)), 0.5f + 4.5f * std::sin(angle)})) << facing;
    // The same 4.5 units along a flat beam. Facing right that is (-4.95, 0.5), while a beam raised
    // by 40 degrees has this point near (-3.90, 3.39). A collider that stayed behind while the
    // picture turned would be hit here.
    EXPECT_FALSE(beamAt({facing * (-0.45f - 4.5f), 0.5f})) << "no longer along the ground, facing " << facing;
    flea->SetActive(false);
  }
  // Since a flea can turn on its own, this confirms that both directions were really examined and
  // not one of them twice.
  EXPECT_NE(facings[0], facings[1]);
}

// The kill road with the real walker: pooled player bullets, death, the death
// animation's Disable, and the copy free in its pool again.
TEST_F(CreatureTemplates, TheWalkerIsShotDiesAndItsDeathAnimationReturnsItToThePool) {
  Pool("Prefabs/PlayerBullet", "PlayerBulletPool", 20);
  PoolSystem* walkers = Pool("Prefabs/AlienCreatureAI", "EnemyPool", 1);
  engine::GameObject* walker = walkers->GetObjectFromPool();
  ASSERT_NE(walker, nullptr);
  // Positioned while still inactive, so that the copy begins its life at the new place and not
  // where it was last left.
  walker->transform().SetPosition(engine::Vec2{0, 0});
  walker->SetActive(true);
  engine::GameObject* gunObject = engine.world().CreateObject("Gun");
  gunObject->transform().SetPosition(engine::Vec2{6, 0.5f});
  auto* gun = gunObject->AddComponent<BulletSpawner>();
  gun->pool = PoolType::PlayerBullet;
  gun->SetPool(PoolType::PlayerBullet);
  gun->bulletSpeed = 20;
  // 180 degrees points left, from the gun at x = 6 to the walker at x = 0.
  gun->SetDegreeToFireBullet(180);

  auto* health = walker->GetComponent<EnemyHealth>();
  // The reused copy dies the same way: it does not come back inside its death animation.
  for (int life = 1; life <= 2; ++life) {
    // The loop ends at the first shot that leaves no health. The limit of 40 shots, five frames
    // apart, keeps a gun that misses from running the test for ever.
    for (int shot = 0; shot < 40 && health->currentHealth > 0; ++shot) {
      gun->ReleaseBullet();
      engine.StepFrames(5);
    }
    ASSERT_EQ(health->currentHealth, 0) << "shot dead, life " << life;
    // The kill counts at the moment of death, before the animation ends, and must be counted once
    // per life.
    EXPECT_EQ(GameHandler::GetKilledEnemiesThisRound(), life);
    EXPECT_TRUE(walker->activeSelf()) << "the death animation is still playing, life " << life;
    EXPECT_TRUE(StepUntil(2, [&] { return !walker->activeSelf(); })) << "its last frame calls Disable, life " << life;
    // With a single copy and no growth, getting the walker back proves that the pool regards it as
    // free.
    ASSERT_EQ(walkers->GetObjectFromPool(), walker);
    walker->transform().SetPosition(engine::Vec2{0, 0});
    walker->SetActive(true);
  }
}

// The bomb dropper hovers above the player (its agent has no level to plan over here)
// and its drop animation releases a bomb that falls onto the player: one hit of the
// bomb damage, then the bomb's explosion ends and it is back in its pool.
TEST_F(CreatureTemplates, TheBomberDropsABombThatFallsOntoThePlayerAndHurtsItOnce) {
  PoolSystem* bombs = Pool("Prefabs/Bomb", "BombPool", 4);
  engine::GameObject* player = Spawn("Prefabs/Player", {0, 0.8f});
  // Gives the flier something to aim for: the test expects the static TransformGetter::myTransform
  // to be its target. It is created before the flier is activated because the target is checked
  // without a frame in between.
  engine.world().CreateObject("Flier Target")->AddComponent<TransformGetter>()->transform().SetPosition(
      engine::Vec2{0, 5});
  PoolSystem* fliers = Pool("Prefabs/AlienFly", "AlienFlyPool", 1);
  engine::GameObject* flier = fliers->GetObjectFromPool();
  ASSERT_TRUE(player && flier);
  flier->transform().SetPosition(engine::Vec2{0, 5});
  flier->SetActive(true);
  auto* fly = flier->GetComponent<AlienFlyEnemy>();
  EXPECT_EQ(fly->destinationSetter->targetObject(), TransformGetter::myTransform.get());
  // The bomb pool is looked up at the flier's start, which needs this one frame; the target above
  // is already set on activation.
  engine.StepFrames(1);
  EXPECT_EQ(fly->bombPool.get(), bombs) << "found at its start";
  auto* health = player->GetComponent<PlayerHealth>();
  const int full = health->currentHealth;

  // Waits for the longest interval the flier may choose plus one second for the drop animation.
  ASSERT_TRUE(StepUntil(fly->maxDropInterval + 1, [&] { return !Active(bombs).empty(); })) << "a bomb is released";
  engine::GameObject* bomb = Active(bombs).front();
  EXPECT_NEAR(bomb->transform().position().x, 0, 1e-4);
  EXPECT_LT(bomb->transform().position().y, 5) << "below the flier";
  ASSERT_TRUE(StepUntil(2, [&] { return health->currentHealth < full; })) << "it falls onto the player";
  // Compared with the player's own setting, so a changed damage value does not break the test, but
  // a second hit would.
  EXPECT_EQ(full - health->currentHealth, health->damagePerBomb);
  EXPECT_TRUE(bomb->GetComponent<Bomb>()->contact);
  EXPECT_TRUE(StepUntil(1, [&] { return !bomb->activeSelf(); })) << "the explosion's last frame returns it";
  // Checked again after the explosion has run its course, when a bomb that kept hurting on contact
  // would have taken more.
  EXPECT_EQ(full - health->currentHealth, health->damagePerBomb) << "hurt once";
}

// Each flier is shot dead with pooled player bullets; its death animation returns it to
// its pool, and the reused copy flies again.
TEST_F(CreatureTemplates, EachFlierIsShotDeadAndItsDeathAnimationReturnsItToThePool) {
  Pool("Prefabs/PlayerBullet", "PlayerBulletPool", 20);
  for (const char* path : {"Prefabs/AlienFly", "Prefabs/PlayerFollowFly", "Prefabs/StupidFly"}) {
    SCOPED_TRACE(path);
    // The tag is the same for every kind, so the pool is destroyed at the end of the round before
    // the next one takes its place.
    PoolSystem* fliers = Pool(path, "FlierPool", 1);
    engine::GameObject* flier = fliers->GetObjectFromPool();
    ASSERT_NE(flier, nullptr);
    auto* health = flier->GetComponent<EnemyHealth>();
    // The round's kill count runs on through all three kinds. Two lives each mean that the second
    // kind starts from 2 and is expected to reach 3 and then 4.
    const int killsBefore = GameHandler::GetKilledEnemiesThisRound();
    for (int life = 1; life <= 2; ++life) {
      flier->transform().SetPosition(engine::Vec2{0, 6});
      flier->SetActive(true);
      engine::GameObject* gunObject = engine.world().CreateObject("Gun");
      // Level with the flier, so a shot fired at 180 degrees flies straight at its height.
      gunObject->transform().SetPosition(engine::Vec2{8, 6});
      auto* gun = gunObject->AddComponent<BulletSpawner>();
      gun->pool = PoolType::PlayerBullet;
      gun->SetPool(PoolType::PlayerBullet);
      gun->bulletSpeed = 20;
      gun->SetDegreeToFireBullet(180);
      for (int shot = 0; shot < 40 && health->currentHealth > 0; ++shot) {
        gun->ReleaseBullet();
        engine.StepFrames(3);
      }
      ASSERT_EQ(health->currentHealth, 0) << "shot dead, life " << life;
      EXPECT_EQ(GameHandler::GetKilledEnemiesThisRound(), killsBefore + life);
      EXPECT_TRUE(StepUntil(2, [&] { return !flier->activeSelf(); })) << "its death animation ends in Disable";
      ASSERT_EQ(fliers->GetObjectFromPool(), flier) << "free in its pool, life " << life;
      // A new gun is made for every life, so the old one is removed here.
      engine::Destroy(gunObject);
    }
    engine::Destroy(&fliers->gameObject());
    // Destruction takes effect at the end of a frame, so one is stepped before the next pool is
    // created.
    engine.StepFrames(1);
  }
}

namespace {

// Reads whether a ground creature believes the player is in its range (a protected flag).
struct ContactMemory : AlienCreatureAI {
  // A protected member may be named through the derived class, and the resulting member pointer
  // works on any AlienCreatureAI. No ContactMemory object is ever made; the type exists for this
  // access alone.
  static bool PlayerInRange(const AlienCreatureAI& c) { return c.*(&ContactMemory::playerIsInRange); }
};

class CreatureReuse : public CreatureTemplates, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// A copy killed with the player in its range and inside a turn-around marker is reused
// far from both: its old contacts ended while it was in its pool, unheard, so it must
// start its new life walking, not standing, running or attacking at nothing.
TEST_P(CreatureReuse, ARespawnedCopyHasNoContactsOfItsLastLife) {
  // The kinds under test fire different things, so both pools are provided and both are checked
  // for being empty later.
  PoolSystem* shots = Pool("Prefabs/ToxicShot", "DarkToxicShotPool", 10);
  PoolSystem* rings = Pool("Prefabs/ElectroBall", "ElectroBallPool", 80);
  PoolSystem* copies = Pool(GetParam(), "EnemyPool", 1);
  engine::GameObject* player = Spawn("Prefabs/Player", {-3, 0.8f});
  engine::GameObject* marker = engine.world().CreateObject("Marker");
  marker->SetTag("TurnAround");
  marker->SetLayer(Layer("TurnAround"));
  marker->transform().SetPosition(engine::Vec2{0, 0.5f});
  auto* markerBox = marker->AddComponent<engine::BoxCollider>();
  // Centred at (0, 0.5), the marker covers x from -3 to 3 and y from -0.5 to 1.5, so the creature
  // at the origin starts inside it.
  markerBox->SetSize({6, 2});
  // A trigger reports contacts without blocking, so the creature can stand inside it.
  markerBox->SetTrigger(true);

  engine::GameObject* copy = copies->GetObjectFromPool();
  ASSERT_TRUE(player && copy);
  copy->transform().SetPosition(engine::Vec2{0, 0});
  copy->SetActive(true);
  engine.StepFrames(3);
  auto* creature = copy->GetComponent<AlienCreatureAI>();
  // Together with the next check this is the premise of the test: without contacts in the first
  // life there would be nothing to forget in the second.
  ASSERT_TRUE(ContactMemory::PlayerInRange(*creature)) << "the first life sees the player";
  ASSERT_TRUE(creature->stayedInTrigger) << "and stays in the marker";
  copy->GetComponent<EnemyHealth>()->InfilictDamage(100000, false);
  ASSERT_TRUE(StepUntil(3, [&] { return !copy->activeSelf(); })) << "its death animation returns it";

  player->transform().SetPosition(engine::Vec2{-25, 0.8f});
  // These frames pass while the copy is inactive, so the contacts with the player end without the
  // creature being told.
  engine.StepFrames(3);
  ASSERT_EQ(copies->GetObjectFromPool(), copy);
  copy->transform().SetPosition(engine::Vec2{20, 0});
  // Shots left from the first life are put away, so whatever is active later must have been fired
  // in the second.
  for (PoolSystem* pool : {shots, rings})
    for (engine::GameObject* shot : Active(pool)) shot->SetActive(false);
  copy->SetActive(true);
  // Checked before any frame runs, so activation itself has to clear the memory; waiting for new
  // contact events would be too late.
  EXPECT_FALSE(ContactMemory::PlayerInRange(*creature)) << "the player is 45 units away";
  EXPECT_FALSE(creature->stayedInTrigger) << "no marker here";
  const float startX = copy->transform().position().x;
  // 2.5 seconds, long enough for a creature that wrongly sees the player to stop or attack.
  engine.StepFrames(75);
  EXPECT_FALSE(ContactMemory::PlayerInRange(*creature));
  EXPECT_TRUE(Active(shots).empty() && Active(rings).empty()) << "nothing fired at nothing";
  // The absolute distance is used because either walking direction is fine.
  EXPECT_GT(std::abs(copy->transform().position().x - startX), 0.5f) << "walks on";
}

// Each value is the template path that GetParam() passes to the pool.
INSTANTIATE_TEST_SUITE_P(GroundKinds, CreatureReuse,
                         ::testing::Values("Prefabs/AlienCreatureAI", "Prefabs/AlienCreature2",
                                           "Prefabs/AlienCharacter4", "Prefabs/LaserFlea"));

// Copies of one kind piled on one spot each draw at an order and in a shade of their
// own; none carries a bar until it is hurt, and a hurt one's bar is shorter than the
// creature is wide.
TEST_F(CreatureTemplates, OverlappingCopiesOfOneKindStayApartAndOnlyHurtOnesShowABar) {
  using TavrelGames::Aerowisp::Character::TransformBar;
  for (const char* path : {"Prefabs/AlienCreatureAI", "Prefabs/LaserFlea", "Prefabs/AlienFly", "Prefabs/StupidFly"}) {
    SCOPED_TRACE(path);
    PoolSystem* pool = Pool(path, "EnemyPool", 4);
    std::vector<engine::GameObject*> copies;
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* copy = pool->GetObjectFromPool();
      ASSERT_NE(copy, nullptr);
      copy->transform().SetPosition(engine::Vec2{0, 3});
      copy->SetActive(true);
      copies.push_back(copy);
    }
    // One frame passes before the sprites are compared, so that the copies have started.
    engine.StepFrames(1);
    // A set drops duplicates, so four entries from four copies mean that all of them differ.
    std::set<int> orders;
    std::set<std::tuple<float, float, float>> shades;
    for (engine::GameObject* copy : copies) {
      const auto* sprite = copy->GetComponent<engine::SpriteRenderer>();
      orders.insert(sprite->orderInLayer);
      shades.insert({sprite->color.r, sprite->color.g, sprite->color.b});
      const auto* bar = copy->GetComponentInChildren<TransformBar>(true);
      ASSERT_TRUE(bar && bar->background);
      EXPECT_FALSE(bar->gameObject().activeSelf()) << "no bar at full health";
      // The background is an object of its own, so it has to be hidden and shown along with the
      // bar.
      EXPECT_FALSE(bar->background->activeSelf());
    }
    EXPECT_EQ(orders.size(), copies.size());
    EXPECT_EQ(shades.size(), copies.size());

    // A single point of damage is enough to count as hurt, and it is dealt to the first copy
    // alone.
    copies[0]->GetComponent<EnemyHealth>()->InfilictDamage(1, false);
    const auto* bar = copies[0]->GetComponentInChildren<TransformBar>(true);
    EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    EXPECT_TRUE(bar->background->activeInHierarchy());
    const auto* barSprite = bar->GetComponent<engine::SpriteRenderer>()->sprite.get();
    const auto* body = copies[0]->GetComponent<engine::SpriteRenderer>()->sprite.get();
    const float rootScale = copies[0]->transform().lossyScale().x;
    // Width in the world is pixels divided by pixels per unit, times the scale. For example, 32
    // pixels at 16 per unit and a scale of 0.5 give 1 unit. Comparing pixels alone would be wrong,
    // as the two sprites can differ in both factors.
    EXPECT_LT(barSprite->rect.w / barSprite->pixelsPerUnit * bar->transform().lossyScale().x,
              body->visible.w / body->pixelsPerUnit * rootScale);
    // Starts at 1 because copy 0 is the hurt one; the others must not react to its damage.
    for (size_t i = 1; i < copies.size(); ++i)
      EXPECT_FALSE(copies[i]->GetComponentInChildren<TransformBar>(true)->gameObject().activeSelf());
  }
}

// A hit that does damage turns the creature white for three frames, the last one half
// way, and nothing is left of it afterwards, nor in a copy that was put away mid-flash;
// a hit that is ignored does not flash.
TEST_F(CreatureTemplates, AHitFlashesTheCreatureWhiteForThreeFramesOnlyWhenItHurts) {
  PoolSystem* pool = Pool("Prefabs/AlienCreatureAI", "EnemyPool", 1);
  engine::GameObject* walker = pool->GetObjectFromPool();
  walker->SetActive(true);
  auto* health = walker->GetComponent<EnemyHealth>();
  auto* sprite = walker->GetComponent<engine::SpriteRenderer>();
  engine.StepFrames(1);
  // More than one point is needed so that the first hit hurts without killing, which would start
  // the death animation.
  ASSERT_GT(health->currentHealth, 1);
  // Read after the first frame because a copy has a shade of its own, not a fixed white.
  const engine::Color shade = sprite->color;

  // Records the flash before stepping, so the first entry is the value straight after the hit and
  // the fifth is the one four frames later.
  auto framesAfterAHit = [&] {
    std::vector<float> flash;
    health->InfilictDamage(1, false);
    for (int frame = 0; frame < 5; ++frame) {
      flash.push_back(sprite->flash);
      engine.StepFrames(1);
    }
    return flash;
  };
  EXPECT_EQ(framesAfterAHit(), (std::vector<float>{1, 1, 0.5f, 0, 0}));
  EXPECT_EQ(sprite->color, shade) << "the flash leaves the tint alone";

  health->invincible = true;
  // Round brackets make five zeros; with braces the vector would hold the two values 5 and 0.
  EXPECT_EQ(framesAfterAHit(), (std::vector<float>(5, 0.0f)));
  health->invincible = false;

  health->InfilictDamage(1, false);
  // No frame runs between the hit and the switching off, so the flash is still at full strength
  // when the copy is put away.
  walker->SetActive(false);
  walker->SetActive(true);
  // Read straight after reactivation, so a leftover flash has no frame in which to fade unnoticed.
  EXPECT_EQ(sprite->flash, 0);
}

// Debris flies at a death and ends with the object; drawing it leaves the game's
// shared random sequence where it was.
TEST_F(CreatureTemplates, ADeathThrowsDebrisWithoutTouchingTheSharedRandomSequence) {
  PoolSystem* pool = Pool("Prefabs/StupidFly", "EnemyPool", 1);
  engine::GameObject* fly = pool->GetObjectFromPool();
  fly->SetActive(true);
  engine.StepFrames(1);
  auto* debris = fly->GetComponent<engine::ParticleBurst>();
  ASSERT_NE(debris, nullptr);
  auto* health = fly->GetComponent<EnemyHealth>();
  // Has to happen before the fingerprint is taken and the hit is dealt, otherwise the choice of
  // sound would change the sequence and hide what the debris does.
  health->hurtAudios.clear();  // a hurt sound picks its clip at random
  const uint64_t before = engine::Random::StateFingerprint();
  // Damage equal to the remaining health kills in one hit, so one death lies between the two
  // fingerprints.
  health->InfilictDamage(health->currentHealth, false);
  // No frame has passed, so the full number of particles must still be alive.
  EXPECT_EQ(debris->AliveCount(), static_cast<size_t>(debris->count));
  EXPECT_EQ(engine::Random::StateFingerprint(), before);
  fly->SetActive(false);
  // Switching the object off must clear the particles at once, so a reused copy does not come back
  // with old debris.
  EXPECT_EQ(debris->AliveCount(), 0u);
}

class PatrolBetweenWalls : public CreatureTemplates, public ::testing::WithParamInterface<const char*> {};

// Walls stand at both ends of a stretch of floor with a turn-around marker beside each,
// as the level maps place them; the creature starts in the middle with both markers
// inside its range area. It walks the whole stretch from marker to marker, back and
// forth, and never presses into a wall.
TEST_P(PatrolBetweenWalls, ACreatureTurnsAtEachMarkerOnceAndWalksTheWholeStretch) {
  Pool("Prefabs/ToxicShot", "DarkToxicShotPool", 10);
  Pool("Prefabs/ElectroBall", "ElectroBallPool", 80);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject* wall = engine.world().CreateObject("Wall");
    wall->SetTag("Ground");
    wall->SetLayer(Layer("Ground"));
    wall->transform().SetPosition(engine::Vec2{side * 6.5f, 2});  // faces at -6 and 6
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 4});
    Spawn("Prefabs/TurnAround", {side * 5.5f, 1});
  }
  engine::GameObject* creature = Spawn(GetParam(), {0, 0});
  ASSERT_NE(creature, nullptr);
  float lowest = 0, highest = 0;
  int sideChanges = 0;
  float lastSide = 0;
  for (int frame = 0; frame < 30 * 30; ++frame) {
    engine.StepFrames(1);
    const float x = creature->transform().position().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    const float side = x < -3 ? -1.0f : x > 3 ? 1.0f : 0.0f;
    if (side != 0 && side != lastSide) {
      if (lastSide != 0) ++sideChanges;
      lastSide = side;
    }
  }
  EXPECT_GT(lowest, -6 + 0.45f + 0.05f) << "kept off the left wall";
  EXPECT_LT(highest, 6 - 0.45f - 0.05f) << "kept off the right wall";
  EXPECT_LT(lowest, -4.0f) << "walked up to the left marker";
  EXPECT_GT(highest, 4.0f) << "walked up to the right marker";
  EXPECT_GE(sideChanges, 2) << "back and forth";
}

INSTANTIATE_TEST_SUITE_P(GroundKinds, PatrolBetweenWalls,
                         ::testing::Values("Prefabs/AlienCreatureAI", "Prefabs/AlienCreature2",
                                           "Prefabs/AlienCharacter4", "Prefabs/LaserFlea", "Prefabs/BossJumper",
                                           "Prefabs/BossCrawler"));

// A jumper shot dead in the air never ends its jump: the copy it leaves in the pool
// must still attack in its next life.
TEST_F(CreatureTemplates, AJumperKilledInTheAirAttacksAgainInItsNextLife) {
  PoolSystem* balls = Pool("Prefabs/ElectroBall", "ElectroBallPool", 80);
  Spawn("Prefabs/Player", {-4, 2.4f});
  engine::GameObject* jumper = Spawn("Prefabs/AlienCharacter4", {0, 0});
  ASSERT_NE(jumper, nullptr);
  auto* animator = jumper->GetComponent<engine::Animator>();
  ASSERT_TRUE(StepUntil(4, [&] { return animator->currentStateName() == "Jump"; })) << "takes off";
  ASSERT_TRUE(Active(balls).empty()) << "killed before the ring";
  jumper->GetComponent<EnemyHealth>()->InfilictDamage(100000, false);
  ASSERT_TRUE(StepUntil(3, [&] { return !jumper->activeSelf(); })) << "its death animation returns it";
  engine.StepFrames(90);

  jumper->transform().SetPosition(engine::Vec2{0, 0});
  jumper->SetActive(true);
  EXPECT_TRUE(StepUntil(5, [&] { return !Active(balls).empty(); })) << "jumps again with the player in range";
}

/*
 * Fires spawners into pools inside a real engine world and checks what comes out: angles, wave
 * timing, speed, placement, lifetime and impact. Most tests make a pool under a tag, then a
 * spawner whose PoolType leads it to that tag, fire, and read the result from the pool's active
 * copies or the spawner's fields. The pool comes first so that its tag is there to be found when
 * the spawner comes up. Time moves only through StepFrames, at 1/30 s a frame, so timing is
 * checked by counting frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "TestFolder.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/World.h"
#include "game/weapon/BaseBullet.h"
#include "game/weapon/BulletSpawner.h"
#include "game/weapon/PoolSystem.h"
#include "game/weapon/WeaponRegistry.h"

using TavrelGames::Aerowisp::Weapon::BaseBullet;
using TavrelGames::Aerowisp::Weapon::BulletSpawner;
using TavrelGames::Aerowisp::Weapon::PoolType;
using TavrelGames::Utilities::PoolSystem;

namespace {

// A kinematic projectile with a small trigger box, tagged as the player's bullets are, on a
// layer that does not touch itself (as the scene's layers keep a ring's bullets apart).
constexpr const char* kShotTemplate = R"({"objects": [{"id": 1, "name": "Shot", "tag": "Bullet", "layer": "Shots", "components": [
  {"type": "Engine.Physics.Rigidbody", "fields": {"bodyType": 1, "gravityScale": 0}},
  {"type": "Engine.Physics.BoxCollider", "fields": {"size": [0.2, 0.2], "isTrigger": true}},
  {"type": "TavrelGames.Aerowisp.Weapon.BaseBullet"}]}]})";

// GoogleTest builds a new fixture for each test, so worlds are not shared between tests. Within
// one test the world is shared, which is why tests that loop over cases must retire the old pool
// or use another tag.
class BulletTest : public ::testing::Test {
 protected:
  BulletTest()
      : engine_({.dataFolder = aw_test::ProcessTempFolder("aerowisp-weapon-tests"),
                 .loadProjectSettings = false,
                 .logToFile = false}) {
    // Set in the body because loadProjectSettings is off. A ring starts all its bullets on one
    // spot, so without the ignored pair they would overlap as triggers from the first frame.
    engine::ProjectSettings::SetCurrent(engine::ProjectSettings::Parse(
        R"({"tags": ["Bullet", "PlayerBulletPool", "DarkToxicShotPool", "BombPool"], "layers": ["Default", "Shots"],
            "ignoredCollisions": [["Shots", "Shots"]]})", "test"));
    // The shot templates name their components by type string, so these types have to be
    // registered before a pool makes copies.
    engine::RegisterPhysicsTypes(engine::TypeRegistry::Global());
    TavrelGames::Aerowisp::Weapon::RegisterWeaponTypes(engine::TypeRegistry::Global());
    engine_.AddModule<engine::PhysicsModule>(engine::PhysicsSettings{.gravity = {0, 0}});
  }

  // The fields are set while the object is still detached, because the pool makes its first copies
  // from them when it enters the world. With grow false, amount is also the most it will ever
  // give.
  PoolSystem* MakePool(const char* tag, int amount, bool grow) {
    auto* object = engine_.world().CreateDetached("Pool");
    object->SetTag(tag);
    auto* pool = object->AddComponent<PoolSystem>();
    pool->pooledObject = engine::TemplateRef(engine::SceneData::Parse(kShotTemplate, "Shot"), "Shot");
    pool->poolAmount = amount;
    pool->willGrow = grow;
    engine_.world().Adopt(object);
    return pool;
  }

  // Speed has to be in place before Adopt, since the spawner works out its first velocity then.
  // SetBulletSpeed called later does not change that velocity by itself. timeToLive is different:
  // tests set it after this call and before firing.
  BulletSpawner* MakeSpawner(PoolType type, engine::Vec2 at, float speed = 10) {
    auto* object = engine_.world().CreateDetached("Muzzle");
    object->transform().SetPosition(at);
    auto* spawner = object->AddComponent<BulletSpawner>();
    spawner->pool = type;
    spawner->bulletSpeed = speed;
    engine_.world().Adopt(object);
    return spawner;
  }

  // Copies come back in pool order. This equals firing order as long as no copy has been returned
  // and reused, and the ring and wave tests index the result on that basis. Destroyed copies leave
  // an empty reference, hence the null check.
  static std::vector<engine::GameObject*> Active(const PoolSystem& pool) {
    std::vector<engine::GameObject*> out;
    for (const auto& copy : pool.pooledObjects)
      if (copy && copy->activeSelf()) out.push_back(copy.get());
    return out;
  }

  // The firing angle of each active projectile, from its working velocity, in [0, 360).
  static std::vector<float> Angles(const PoolSystem& pool) {
    std::vector<float> out;
    for (auto* copy : Active(pool)) {
      auto* b = copy->GetComponent<BaseBullet>();
      float a = std::atan2(b->_ySpeed, b->_xSpeed) / BulletSpawner::kDegreeToRadian;
      // atan2 gives -180 to 180, so a shot straight down reads -90 and becomes 270. The small
      // margin keeps a 0 degree shot with rounding noise, say -0.00001, near 0 instead of turning
      // it into almost 360.
      if (a < -0.01f) a += 360;
      out.push_back(a);
    }
    return out;
  }

  engine::Engine engine_;
};

}  // namespace

// 24 bullets over 360 degrees stand 15 apart, so the last is at offset + 345. Offset 20 gives 365,
// which becomes 5; offset 15 gives exactly 360, which stays.
TEST_F(BulletTest, RingAnglesWrapOnceAboveTheRange) {
  struct Case {
    float offset;
    float first, last;  // in firing order
    const char* what;
  };
  const Case cases[] = {
      {0, 0, 345, "plain ring"},
      {20, 20, 5, "the last one (365) wraps to 5"},
      {15, 15, 360, "exactly 360 is not wrapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoolSystem* pool = MakePool("PlayerBulletPool", 30, false);
    BulletSpawner* spawner = MakeSpawner(PoolType::PlayerBullet, {0, 0});
    spawner->ReleaseBulletsInCircle(24, 0, 360, c.offset);
    std::vector<float> angles = Angles(*pool);
    ASSERT_EQ(angles.size(), 24u);
    EXPECT_NEAR(std::fmod(angles.front(), 360.0f), std::fmod(c.first, 360.0f), 1e-3);
    EXPECT_NEAR(spawner->degreeToFire, c.last, 1e-3) << "stays at the last bullet's angle";
    // Stops before the last bullet, whose angle may have wrapped: with offset 20 it goes from 350
    // to 5, a step of -345 instead of 15.
    for (size_t i = 1; i < 23; ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 15.0f, 1e-3);
    EXPECT_FLOAT_EQ(spawner->bulletsAngle, 360);
    pool->gameObject().SetTag("Untagged");  // the next case's spawner finds the next pool
  }
}

TEST_F(BulletTest, ARingFiresWhatADryPoolGivesAndNoPoolFiresNothing) {
  PoolSystem* pool = MakePool("PlayerBulletPool", 10, false);
  BulletSpawner* spawner = MakeSpawner(PoolType::PlayerBullet, {0, 0});
  spawner->ReleaseBulletsInCircle(24, 0, 360, 0);
  EXPECT_EQ(Active(*pool).size(), 10u);
  // Asking for no bullets is a legal call and leaves the count as it was.
  spawner->ReleaseBulletsInCircle(0, 0, 360, 0);
  EXPECT_EQ(Active(*pool).size(), 10u);

  // No pool in this world carries the tag for ElectroBall, so the spawner's reference stays empty
  // and both kinds of release must return without a shot.
  BulletSpawner* orphan = MakeSpawner(PoolType::ElectroBall, {0, 0});
  EXPECT_FALSE(orphan->poolToGrabFrom);
  orphan->ReleaseBullet();
  orphan->ReleaseBulletsInCircle(24, 0, 360, 0);
  EXPECT_FALSE(orphan->bullet);
}

// The turn of 7.5 degrees is half the 15 degree step, so the second ring fills the gaps of the
// first. The tiny speed and the endless lifetime keep earlier shots active, so the counts add up
// as 24, 48, 72 and the pool of 100 never runs dry.
TEST_F(BulletTest, WavesAreRingsTurnedFurtherOnePauseApart) {
  PoolSystem* pool = MakePool("PlayerBulletPool", 100, false);
  BulletSpawner* spawner = MakeSpawner(PoolType::PlayerBullet, {0, 0}, 0.01f);
  spawner->timeToLive = -1;
  spawner->ReleaseCircleWaves(3, 0.5f, 7.5f);
  EXPECT_EQ(Active(*pool).size(), 24u) << "the first ring at once";
  EXPECT_NEAR(Angles(*pool)[0], 0.0f, 1e-3);
  engine_.StepFrames(10);  // 0.33 s
  EXPECT_EQ(Active(*pool).size(), 24u);
  // 17 frames in all, a little past the 0.5 s pause, so that rounding in the timer cannot decide
  // the result.
  engine_.StepFrames(7);  // 0.57 s
  ASSERT_EQ(Active(*pool).size(), 48u);
  // Index 24 is the first shot of the second ring, as the first ring still holds copies 0 to 23.
  EXPECT_NEAR(Angles(*pool)[24], 7.5f, 1e-3);
  engine_.StepFrames(15);  // 1.07 s
  ASSERT_EQ(Active(*pool).size(), 72u);
  EXPECT_NEAR(Angles(*pool)[48], 15.0f, 1e-3);
  // Another full second, room for two more pauses, shows that the count stops at three.
  engine_.StepFrames(30);
  EXPECT_EQ(Active(*pool).size(), 72u) << "three waves only";
}

TEST_F(BulletTest, SpeedChangesWaitForARecalculation) {
  PoolSystem* pool = MakePool("PlayerBulletPool", 5, false);
  BulletSpawner* spawner = MakeSpawner(PoolType::PlayerBullet, {0, 0}, 10);
  spawner->SetBulletSpeed(20);
  // This release uses the velocity worked out earlier from speed 10, while ReleaseBullet below
  // works it out again from 20. The angle is 0, so the x speed is the whole speed.
  spawner->ReleaseBulletInSetDirection();
  EXPECT_FLOAT_EQ(spawner->baseBullet->_xSpeed, 10);
  spawner->ReleaseBullet();
  EXPECT_FLOAT_EQ(spawner->baseBullet->_xSpeed, 20);
  EXPECT_EQ(Active(*pool).size(), 2u);
}

// At 180 degrees the shot flies left, yet xOffset 0.5 still moves the start right, from 3 to 3.5;
// an offset that turned with the angle would give 2.5. The player's bullet is rotated by the
// firing angle itself, the other two types by that angle less 90.
TEST_F(BulletTest, OffsetsDoNotTurnWithTheAngleAndRotationFollowsThePoolType) {
  struct Case {
    PoolType type;
    const char* tag;
    float degree, rotation;
  };
  const Case cases[] = {
      {PoolType::PlayerBullet, "PlayerBulletPool", 180, 180},
      {PoolType::PurpleToxicShot, "DarkToxicShotPool", 180, 90},
      {PoolType::Bomb, "BombPool", 0, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    MakePool(c.tag, 1, false);
    BulletSpawner* spawner = MakeSpawner(c.type, {3, 4});
    spawner->xOffset = 0.5f;
    spawner->SetDegreeToFireBullet(c.degree);
    spawner->ReleaseBullet();
    ASSERT_TRUE(spawner->bullet);
    const engine::Vec3 at = spawner->bullet->transform().position();
    EXPECT_FLOAT_EQ(at.x, 3.5f);
    EXPECT_FLOAT_EQ(at.y, 4.0f);
    EXPECT_NEAR(spawner->baseBullet->_xSpeed, c.degree == 0 ? 10 : -10, 1e-4);
    EXPECT_FLOAT_EQ(spawner->bullet->transform().rotation(), c.rotation);
  }
}

TEST_F(BulletTest, LifetimeEndsTheFirstFrameAfterTheAgeIsExceeded) {
  struct Case {
    float ttl;
    // Lifetime times 30: 2 s gives 60 frames and 0.5 s gives 15. A negative lifetime means the
    // shot does not expire.
    int activeFramesExpected;  // at 1/30 s per frame; -1: still alive after 300 frames
  };
  // 2 s: alive while age <= 2 (60 frames, with float rounding), gone at the first frame past it.
  const Case cases[] = {{2, 60}, {0.5f, 15}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ttl);
    PoolSystem* pool = MakePool("PlayerBulletPool", 1, false);
    BulletSpawner* spawner = MakeSpawner(PoolType::PlayerBullet, {0, 0}, 1);
    spawner->timeToLive = c.ttl;
    spawner->ReleaseBullet();
    engine::GameObject* shot = spawner->bullet.get();
    ASSERT_TRUE(shot);
    int frames = 0;
    // The cap of 300 frames, 10 s, ends the loop for the shot that never expires.
    while (shot->activeSelf() && frames < 300) {
      engine_.StepFrames(1);
      ++frames;
    }
    if (c.activeFramesExpected < 0) {
      EXPECT_TRUE(shot->activeSelf());
    } else {
      EXPECT_FALSE(shot->activeSelf());
      // The shot ends on the frame after the expected count, and one frame either way is allowed
      // for float rounding: 60 to 62 for 2 s.
      EXPECT_NEAR(frames, c.activeFramesExpected + 1, 1);
    }
    // The pool has one copy and cannot grow, so it returns either this shot or null. The
    // comparison therefore covers both the finished and the still active case.
    EXPECT_EQ(pool->GetObjectFromPool() == shot, !shot->activeSelf()) << "a finished shot is free again";
    shot->SetActive(false);
    pool->gameObject().SetTag("Untagged");
  }
}

// With no lifetime limit, only the wall can end the shot. Speed 10 covers a third of a unit per
// frame, less than the wall's width of 1, so the shot cannot step over it.
TEST_F(BulletTest, ABulletFliesStraightAndEndsAtAWall) {
  PoolSystem* pool = MakePool("PlayerBulletPool", 2, false);
  auto* wall = engine_.world().CreateObject("Wall");
  wall->transform().SetPosition(engine::Vec2{5, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 10});
  BulletSpawner* spawner = MakeSpawner(PoolType::PlayerBullet, {0, 0}, 10);
  spawner->timeToLive = -1;
  spawner->ReleaseBullet();
  engine::GameObject* shot = spawner->bullet.get();
  engine_.StepFrames(3);  // 0.1 s: about 1 unit
  ASSERT_TRUE(shot->activeSelf());
  EXPECT_NEAR(shot->transform().position().x, 1.0f, 0.25f);
  EXPECT_NEAR(shot->transform().position().y, 0.0f, 1e-4);
  engine_.StepFrames(30);
  EXPECT_FALSE(shot->activeSelf()) << "ended at the wall";
  EXPECT_LT(shot->transform().position().x, 5.0f);
  // A spare copy is free as well, but the search starts at the front of the list, where the
  // finished shot is.
  EXPECT_EQ(pool->GetObjectFromPool(), shot);
}

namespace {

// A shot whose impact plays an animation (which would end in Disable) and a sound.
constexpr const char* kImpactShotTemplate = R"({"objects": [{"id": 1, "name": "Shot", "tag": "Bullet", "layer": "Shots",
  "components": [
  {"type": "Engine.Physics.Rigidbody", "fields": {"bodyType": 1, "gravityScale": 0}},
  {"type": "Engine.Physics.BoxCollider", "fields": {"size": [0.2, 0.2], "isTrigger": true}},
  {"type": "Animator"},
  {"type": "AudioSource"},
  {"type": "TavrelGames.Aerowisp.Weapon.BaseBullet", "fields": {"useImpactAnimation": true, "maxTTL": -1}}]}]})";

// Neither state has frames or events, so nothing here calls Disable and the shot stays active
// after its impact.
constexpr const char* kImpactController = R"({"parameters": [{"name": "impact", "type": "trigger"}],
  "defaultState": "Fly", "states": [{"name": "Fly", "frames": [], "loop": true},
                                    {"name": "Impact", "frames": [], "loop": false}],
  "transitions": [{"from": "Fly", "to": "Impact", "conditions": [{"parameter": "impact"}]}]})";

}  // namespace

// The shot is made straight from its template, without pool or spawner, so the test sets its speed
// itself. The audio and animation types must be registered before Instantiate, because the
// template names them.
TEST_F(BulletTest, AnImpactWithAnAnimationPlaysTheImpactSound) {
  engine::RegisterAudioTypes(engine::TypeRegistry::Global());
  engine::RegisterAnimationTypes(engine::TypeRegistry::Global());
  engine_.AddModule<engine::AudioModule>();
  engine_.AddModule<engine::AnimationModule>();
  auto* wall = engine_.world().CreateObject("Wall");
  wall->transform().SetPosition(engine::Vec2{3, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 10});
  const engine::TemplateRef shotTemplate(engine::SceneData::Parse(kImpactShotTemplate, "Shot"), "Shot");
  engine::GameObject* shot = shotTemplate.Instantiate(engine_.world(), {});
  ASSERT_NE(shot, nullptr);
  shot->GetComponent<engine::Animator>()->SetController(engine::AnimatorController::Parse(kImpactController, "test"));
  auto clip = std::make_shared<engine::AudioClip>();
  clip->samples.assign(2 * engine::kAudioRate, 0.5f);  // one second
  auto* sound = shot->GetComponent<engine::AudioSource>();
  sound->SetClip(clip);
  auto* bullet = shot->GetComponent<BaseBullet>();
  EXPECT_EQ(bullet->audioSource.get(), sound) << "found on the object";
  bullet->SetSpeed(10, 0);

  engine_.StepFrames(3);
  ASSERT_FALSE(bullet->bulletHadImpact);
  EXPECT_FALSE(sound->isPlaying());
  // Steps one frame at a time so that the checks below run right at the impact, well inside the
  // one second clip.
  for (int frame = 0; frame < 30 && !bullet->bulletHadImpact; ++frame) engine_.StepFrames(1);
  ASSERT_TRUE(bullet->bulletHadImpact) << "reached the wall";
  EXPECT_TRUE(sound->isPlaying()) << "the impact sound";
  EXPECT_TRUE(shot->activeSelf()) << "until its animation calls Disable";
}

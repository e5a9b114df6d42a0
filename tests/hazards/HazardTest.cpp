// Wood traps, cannon plants and thorns on their own timers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "game/hazards/CanonPlant.h"
#include "game/hazards/HazardRegistry.h"
#include "game/hazards/ResetBoxCollider.h"
#include "game/hazards/Thorn.h"
#include "game/hazards/WoodTrap.h"
#include "game/weapon/BulletSpawner.h"

using TavrelGames::Aerowisp::Weapon::BulletSpawner;

namespace {

// The single state has no transitions, so a trigger stays set until the test clears it. The names
// have to match those the hazards set and those passed to Watch.
const char* kTriggers = R"({"parameters": [{"name": "extend"}, {"name": "retract"}, {"name": "Shoot"}],
                            "states": [{"name": "Idle"}]})";

class HazardTest : public ::testing::Test {
 protected:
  // Frames of 0.1 s make timers easy to count: 0.5 s is frame 5. The fixed seed repeats the random
  // draws from run to run. The type registry is global and outlives each test's engine, hence the
  // look-up before registering.
  HazardTest()
      : engine({.fixedFrameSeconds = 0.1f,
                .seed = 5,
                .dataFolder = aw_test::ProcessTempFolder("aerowisp-hazard-tests"),
                .loadProjectSettings = false,
                .logToFile = false}) {
    // Their timers call their operations by name.
    if (!engine::TypeRegistry::Global().Find(WoodTrap::TypeName))
      TavrelGames::Aerowisp::Hazards::RegisterHazardTypes(engine::TypeRegistry::Global());
  }

  // An object with an animator that only holds the triggers (nothing consumes them).
  engine::GameObject* WithTriggers(const char* name) {
    // Detached, the object is not active yet, so a test can still set fields that a hazard reads
    // on activation. Adopt then starts it.
    auto* object = engine.world().CreateDetached(name);
    object->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Parse(kTriggers, "triggers"));
    return object;
  }

  // Steps `seconds` of frames, noting after each frame which of the triggers is set (then clearing it).
  std::vector<std::string> Watch(engine::Animator& animator, float seconds, const std::vector<std::string>& names) {
    std::vector<std::string> seen;
    // Adding a half rounds to the nearest frame instead of cutting off: 3.1 s gives 31.5 and so 31
    // frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5f); ++frame) {
      engine.StepFrames(1);
      for (const auto& name : names)
        if (animator.IsTriggerSet(name)) {
          // Frames count from 1 at the start of each call, not from the start of the test. Without
          // the reset below, one firing would be noted again on every later frame.
          seen.push_back(std::to_string(frame + 1) + " " + name);
          animator.ResetTrigger(name);
        }
    }
    return seen;
  }

  engine::Engine engine;
};

}  // namespace

TEST_F(HazardTest, AWoodTrapAlternatesAndARestartRunsOneChain) {
  engine::GameObject* object = WithTriggers("Trap");
  auto* trap = object->AddComponent<WoodTrap>();
  trap->timeTillReset = 0.5f;
  trap->trapIntervall = 1;
  // The intervals are set before this line because activation starts the cycle.
  engine.world().Adopt(object);
  auto* animator = object->GetComponent<engine::Animator>();
  EXPECT_TRUE(animator->IsTriggerSet("retract")) << "at the moment of activation";
  animator->ResetTrigger("retract");

  // The retract at activation is frame 0. The extend follows 0.5 s later at frame 5, the retract 1
  // s after that at 15, and the cycle repeats every 15 frames; the next extend would be at 35,
  // past the 31 watched.
  EXPECT_EQ(Watch(*animator, 3.1f, {"extend", "retract"}),
            (std::vector<std::string>{"5 extend", "15 retract", "20 extend", "30 retract"}));

  // Switching off has to cancel the pending timer. The old chain's next extend was due at frame
  // 35, which is frame 4 of the second watch, so a surviving chain would add "4 extend" and "14
  // retract".
  object->SetActive(false);
  object->SetActive(true);
  animator->ResetTrigger("retract");
  EXPECT_EQ(Watch(*animator, 1.6f, {"extend", "retract"}), (std::vector<std::string>{"5 extend", "15 retract"}))
      << "one cycle, not two interleaved";
}

TEST_F(HazardTest, ARandomStartDelaysTheFirstExtensionWithinItsBounds) {
  engine::GameObject* object = WithTriggers("Trap");
  auto* trap = object->AddComponent<WoodTrap>();
  trap->randomizeStart = true;
  trap->randomTimeIntervallMin = 1;
  trap->randomTimeIntervallMax = 2;
  engine.world().Adopt(object);
  auto* animator = object->GetComponent<engine::Animator>();
  EXPECT_FALSE(animator->IsTriggerSet("retract"));
  const auto seen = Watch(*animator, 2.1f, {"retract"});
  ASSERT_EQ(seen.size(), 1u);
  // The entry starts with its frame number and stoi stops at the space, so "14 retract" reads as
  // 14. The bounds of 1 and 2 s are frames 10 and 20, with one frame to spare at the top.
  const int frame = std::stoi(seen[0]);
  EXPECT_GE(frame, 10);
  EXPECT_LE(frame, 21);
}

TEST_F(HazardTest, CannonPlantsDrawTheirRateAndSpeedOnceAndShootWhileActive) {
  // Twenty plants sample the random ranges, since a single draw could land inside them by luck.
  for (int plantIndex = 0; plantIndex < 20; ++plantIndex) {
    engine::GameObject* object = WithTriggers("Plant");
    auto* spawner = object->AddComponent<BulletSpawner>();
    auto* plant = object->AddComponent<CanonPlant>();
    plant->animationSpeed = 1.5f;
    engine.world().Adopt(object);
    EXPECT_GE(plant->minFirerate, 0.5f);
    EXPECT_LE(plant->minFirerate, 1.5f);
    EXPECT_GE(plant->minBulletSpeed, 4);
    EXPECT_LE(plant->minBulletSpeed, 9);
    EXPECT_EQ(spawner->bulletSpeed, plant->minBulletSpeed);
    // The spawner's rate comes from the animation speed set above, not from the drawn fire rate.
    EXPECT_EQ(spawner->fireRate, 1.5f);
    const float drawn = plant->minFirerate;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(plant->minFirerate, drawn) << "fixed for the plant's life";
  }

  engine::GameObject* object = WithTriggers("Steady Plant");
  object->AddComponent<BulletSpawner>();
  auto* plant = object->AddComponent<CanonPlant>();
  // Without the random draw the plant keeps its default interval, 0.5 s as the shots at frames 5,
  // 10 and 15 show.
  plant->useRandomFireRate = false;
  engine.world().Adopt(object);
  auto* animator = object->GetComponent<engine::Animator>();
  EXPECT_EQ(Watch(*animator, 1.6f, {"Shoot"}), (std::vector<std::string>{"5 Shoot", "10 Shoot", "15 Shoot"}));
  object->SetActive(false);
  EXPECT_TRUE(Watch(*animator, 1, {"Shoot"}).empty()) << "silent while inactive";
  object->SetActive(true);
  // The wait starts over on activation, so the first shot comes at frame 5 again, whatever part of
  // an interval had passed before the switch-off.
  EXPECT_EQ(Watch(*animator, 0.6f, {"Shoot"}), (std::vector<std::string>{"5 Shoot"})) << "a full first interval";
}

TEST_F(HazardTest, ThornsLandOnOneOfTheFourStretches) {
  auto* thorn = engine.world().CreateObject("Thorn")->AddComponent<Thorn>();
  std::vector<int> landed(Thorn::positions.size(), 0);
  // An even choice among four stretches gives about 100 landings each, so the threshold of 50
  // below leaves wide room for chance but still catches a stretch that is rarely chosen.
  for (int jump = 0; jump < 400; ++jump) {
    thorn->ChangePosition();
    const engine::Vec3 p = thorn->transform().position();
    int stretch = -1;
    for (size_t i = 0; i < Thorn::positions.size(); ++i)
      if (p.y == Thorn::positions[i].y && p.x >= Thorn::positions[i].xstart && p.x <= Thorn::positions[i].xend)
        stretch = static_cast<int>(i);
    // Has to stop the test here, because a stretch of -1 would index outside the counters on the
    // next line.
    ASSERT_GE(stretch, 0) << p.x << ", " << p.y;
    ++landed[stretch];
    EXPECT_TRUE(thorn->gameObject().activeSelf());
  }
  for (int count : landed) EXPECT_GT(count, 50) << "each stretch is chosen";
}

TEST_F(HazardTest, AResetBoxColliderCollapsesItsBoxWhenSwitchedOff) {
  engine.AddModule<engine::PhysicsModule>();
  auto* object = engine.world().CreateObject("Spikes");
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->SetSize({2, 1});
  object->AddComponent<ResetBoxCollider>();
  // A frame runs with the box at its full 2 by 1 size, so the zero size read afterwards comes from
  // the switch-off.
  engine.StepFrames(1);
  object->SetActive(false);
  EXPECT_EQ(box->size(), (engine::Vec2{0, 0}));
}

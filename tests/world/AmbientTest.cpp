// Hit sparkle colours and ids, cloud return, the frame-rate text, the remover and the disabler.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/data/Assets.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiText.h"
#include "game/world/CloudMovement.h"
#include "game/world/Disable.h"
#include "game/world/FPSDisplay.h"
#include "game/world/MobileRemover.h"
#include "game/world/PitchRandomizer.h"
#include "game/world/SparkleAnimationHandler.h"
#include "game/world/WorldRegistry.h"

using TavrelGames::Aerowisp::VFX::SparkleAnimationHandler;
using TavrelGames::Aerowisp::VFX::SparkleAnimationType;

namespace {

// Named calls and operations need the registered types.
engine::EngineConfig Config(float frameSeconds = 1.0f / 30) {
  // The registry is shared by the whole process while each test calls Config, so finding one world
  // type is taken to mean that the set is already registered.
  auto& registry = engine::TypeRegistry::Global();
  if (!registry.Find(CloudMovement::TypeName)) TavrelGames::Aerowisp::VFX::RegisterWorldTypes(registry);
  // The fixed seed makes the random draws in these tests repeat from run to run, and the fixed
  // frame length makes time depend on the frame count alone.
  return {.fixedFrameSeconds = frameSeconds, .seed = 11, .dataFolder = "/tmp/aw_world_tests",
          .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}

struct SparkleTest : ::testing::Test {
  // Config runs in this initialiser, so the types are registered before the engine is built and
  // before SetUp.
  engine::Engine engine{Config()};
  SparkleAnimationHandler* sparkle = nullptr;
  engine::Animator* animator = nullptr;

  // The loaders must be registered before the controller is loaded. The object stays inactive
  // while it is put together, because the handler looks for its animator on activation and needs
  // the controller there to count the states.
  void SetUp() override {
    engine::RegisterAnimationAssetLoaders();
    engine::GameObject* o = engine.world().CreateObject("Sparkle");
    o->SetTag("SparkleAnimation");
    o->SetActive(false);
    animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::Assets::Load<engine::AnimatorController>("Sprites/SparkleAnimation"));
    sparkle = o->AddComponent<SparkleAnimationHandler>();
    o->SetActive(true);  // created: finds the animator, counts the states
  }
  std::string State() const { return animator->currentStateName(); }
};

}  // namespace

// 28 states are 4 colours with 7 each. In 60 draws the chance of missing a given one of 7 is about
// 1 in 10000, and the seed keeps the outcome the same each run.
TEST_F(SparkleTest, EachColourPlaysOnlyItsOwnStates) {
  EXPECT_EQ(sparkle->maxId, 28);
  const std::pair<SparkleAnimationType, const char*> cases[] = {{SparkleAnimationType::Blue, "blue_sparkle_"},
                                                                {SparkleAnimationType::Red, "red_sparkle_"},
                                                                {SparkleAnimationType::Green, "green_sparkle_"},
                                                                {SparkleAnimationType::Purple, "purple_sparkle_"}};
  for (auto [type, prefix] : cases) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
      sparkle->PlayAnimation(type, {3, 4, 0});
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      ASSERT_EQ(State().rfind(prefix, 0), 0u) << State();
      seen.insert(State());
    }
    EXPECT_EQ(seen.size(), 7u) << prefix;
  }
  EXPECT_FLOAT_EQ(sparkle->transform().position().x, 3);
}

TEST_F(SparkleTest, UnknownColourMovesTheEffectButPlaysNothing) {
  const std::string before = State();
  // 4 is none of the four colours. The position is still applied, while the animator stays in the
  // state it had.
  sparkle->PlayAnimation(static_cast<SparkleAnimationType>(4), {7, -2, 0});
  EXPECT_EQ(State(), before);
  EXPECT_FLOAT_EQ(sparkle->transform().position().x, 7);
  EXPECT_FLOAT_EQ(sparkle->transform().position().y, -2);
}

// Ids count from 0, so 27 is the last of 28 and 28 is already outside. The number in a state's
// name is not its id: 27 plays red_sparkle_10.
TEST_F(SparkleTest, IdsOutsideTheListPlayARandomValidSparkle) {
  sparkle->PlayAnimation(27, {});
  EXPECT_EQ(State(), "red_sparkle_10");
  sparkle->PlayAnimation(0, {});
  EXPECT_EQ(State(), "blue_sparkle_1");
  for (int id : {28, -1, 1000}) {
    sparkle->PlayAnimation(id, {});
    EXPECT_NE(State(), "none") << id;
    EXPECT_NE(std::string(State()).find("_sparkle_"), std::string::npos) << id;
  }
  // A list of colours limits the random choice to those colours; with one entry the prefix is
  // certain.
  const SparkleAnimationType only[] = {SparkleAnimationType::Green};
  sparkle->PlayAnimation(std::span<const SparkleAnimationType>(only), {});
  EXPECT_EQ(State().rfind("green_sparkle_", 0), 0u);
}

// The speed range is set before activation, which draws the first speed. Even the slowest cloud,
// at 1 unit per second, goes from 139.5 to 145.5 in 6 s, so the second check finds it past the
// end.
TEST(CloudMovementTest, CloudReturnsToTheStartWithANewSpeedWithinOneCheckPeriod) {
  engine::Engine engine{Config()};
  engine::GameObject* o = engine.world().CreateObject("Cloud");
  o->SetActive(false);
  o->transform().SetPosition(engine::Vec3{139.5f, 12, 3});
  auto* cloud = o->AddComponent<CloudMovement>();
  cloud->minSpeed = 1;
  cloud->maxSpeed = 100;
  o->SetActive(true);
  const float first = cloud->movementSpeed;
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 100);

  // The first check runs at once (x is not past the end yet); the next one at most 6 s later.
  float lastX = 139.5f;
  bool returned = false;
  // 7 s of frames, one second more than the longest wait for a check.
  for (int frame = 0; frame < 7 * 30 && !returned; ++frame) {
    engine.StepFrames(1);
    // The cloud drifts towards larger x, so a smaller x than in the last frame can only be the
    // jump back.
    returned = o->transform().position().x < lastX;
    lastX = o->transform().position().x;
  }
  ASSERT_TRUE(returned);
  // The cloud may already have moved for one frame after the jump, at most 100 / 30 = 3.33 units.
  EXPECT_NEAR(o->transform().position().x, -20, 100.0f / 30 + 1e-3f);
  EXPECT_FLOAT_EQ(o->transform().position().y, 12);
  EXPECT_FLOAT_EQ(o->transform().position().z, 3);
  EXPECT_NE(cloud->movementSpeed, first);
}

// 60 frames are 2 s, and 2 s at 1.5 units per second make 3. randomizeSpeed is cleared before
// activation so that the speed set here is not replaced.
TEST(CloudMovementTest, FixedSpeedCloudDriftsAtItsSpeed) {
  engine::Engine engine{Config()};
  engine::GameObject* o = engine.world().CreateObject("Cloud");
  o->SetActive(false);
  auto* cloud = o->AddComponent<CloudMovement>();
  cloud->randomizeSpeed = false;
  cloud->movementSpeed = 1.5f;
  o->SetActive(true);
  engine.StepFrames(60);
  EXPECT_NEAR(o->transform().position().x, 3, 0.01f);
  EXPECT_FLOAT_EQ(cloud->movementSpeed, 1.5f);
}

TEST(FpsDisplayTest, SettlesOnTheSteadyFrameRate) {
  const std::pair<int, const char*> cases[] = {{50, "20.0 ms (50 fps)"}, {60, "16.7 ms (60 fps)"},
                                               {30, "33.3 ms (30 fps)"}};
  for (auto [rate, shown] : cases) {
    // The frame length is fixed when the engine is built, so each rate needs an engine of its own.
    // 1000 / 60 = 16.67 ms is shown as 16.7.
    engine::Engine engine{Config(1.0f / rate)};
    auto* text = engine.world().CreateObject("Fps")->AddComponent<engine::UiText>();
    text->gameObject().AddComponent<FPSDisplay>()->textGui = engine::Ref<engine::UiText>(text);
    engine.StepFrames(200);
    EXPECT_EQ(text->text, shown) << rate;
  }
}

TEST(FpsDisplayTest, ShowsOnlyWhenAskedFor) {
  // The shown flag is static and outlives each engine. The order false, then true, leaves it on
  // for tests that run later in the process.
  for (bool asked : {false, true}) {
    engine::Engine engine{Config()};
    *FPSDisplay::shown = asked;
    auto* text = engine.world().CreateObject("Fps")->AddComponent<engine::UiText>();
    text->gameObject().AddComponent<FPSDisplay>()->textGui = engine::Ref<engine::UiText>(text);
    engine.StepFrames(2);
    EXPECT_EQ(text->enabled(), asked);
  }
}

TEST(SceneHelpersTest, RemoverDestroysItsObjectAndDisablerDeactivatesItsTarget) {
  engine::Engine engine{Config()};
  engine::GameObject* doomed = engine.world().CreateObject("DesktopOnly");
  doomed->AddComponent<TavrelGames::Utilities::MobileRemover>();
  // The reference turns false once its object is destroyed, so it can be tested afterwards, when
  // the raw pointer must no longer be used.
  engine::Ref<engine::GameObject> doomedRef(doomed);
  engine::GameObject* target = engine.world().CreateObject("Target");
  auto* disable = engine.world().CreateObject("Button")->AddComponent<TavrelGames::Utilities::Scripts::Disable>();
  disable->goToDisable = engine::Ref<engine::GameObject>(target);
  engine.StepFrames(1);
  EXPECT_FALSE(doomedRef);
  // The operation is called by name, as a string in scene data would do it, and true means it was
  // found. It acts on the referenced target, not on the button that holds the component.
  EXPECT_TRUE(disable->gameObject().CallOperation("DisableObject"));
  EXPECT_FALSE(target->activeSelf());
}

TEST(PitchRandomizerTest, EachActivationDrawsAPitchWithinTheBounds) {
  engine::Engine engine{Config()};
  engine::GameObject* o = engine.world().CreateObject("Shot");
  o->SetActive(false);
  auto* source = o->AddComponent<engine::AudioSource>();
  auto* randomizer = o->AddComponent<TavrelGames::Utilities::Scripts::PitchRandomizer>();
  randomizer->audioSource = engine::Ref<engine::AudioSource>(source);
  std::set<float> pitches;
  for (int i = 0; i < 20; ++i) {
    // The pitch is drawn on activation, so switching the object off and on gives a new one each
    // round.
    o->SetActive(true);
    EXPECT_GE(source->pitch, 0.8f);
    EXPECT_LE(source->pitch, 1.2f);
    pitches.insert(source->pitch);
    o->SetActive(false);
  }
  // Asks for more than 10 different values out of 20, which leaves room for a few repeats.
  EXPECT_GT(pitches.size(), 10u);

  // With the option off, activation must leave the pitch exactly as it was set.
  randomizer->randomizePitch = false;
  source->pitch = 1;
  o->SetActive(true);
  EXPECT_EQ(source->pitch, 1);
}

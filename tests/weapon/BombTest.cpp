// Bombs: the fall that quickens to a top speed, the explosion at the first contact
// with the trigger area switched off, and the way back through the pool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "TestFolder.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationRegistry.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/World.h"
#include "game/weapon/Bomb.h"
#include "game/weapon/PoolSystem.h"
#include "game/weapon/WeaponRegistry.h"

using TavrelGames::Aerowisp::Character::Weapon::Bomb;
using TavrelGames::Utilities::PoolSystem;

namespace {

// Drops bombs in a physics scene and checks their fall, the explosion at the first contact and
// their reuse. The template describes one bomb as scene data; MakePool gives it to a pool, and
// Drop takes a copy, fits it with controller and picture, places it and activates it last. Step
// then advances the physics, and the tests read the bomb's own fields, such as tmpGravity,
// deltaMovement and contact. The last test builds a bomb by hand, without most of its parts.
constexpr const char* kBombTemplate = R"({"objects": [{"id": 1, "name": "Bomb", "tag": "Bomb", "components": [
  {"type": "Engine.Physics.Rigidbody", "fields": {"bodyType": 1, "gravityScale": 0}},
  {"type": "Engine.Physics.BoxCollider", "fields": {"size": [0.4, 0.4], "isTrigger": true}},
  {"type": "SpriteRenderer"},
  {"type": "Animator"},
  {"type": "AudioSource"},
  {"type": "TavrelGames.Aerowisp.Character.Weapon.Bomb", "fields": {
    "animator": {"object": 1, "component": "Animator"},
    "spriteRenderer": {"object": 1, "component": "SpriteRenderer"},
    "audioSource": {"object": 1, "component": "AudioSource"}}}]}]})";

// The states have no frames, so the tests can follow the animator by state name alone. The explode
// trigger is the one way from Fall to Explode, and nothing leads back.
constexpr const char* kController = R"({"parameters": [{"name": "explode", "type": "trigger"}],
  "defaultState": "Fall", "states": [{"name": "Fall", "frames": [], "loop": true},
                                     {"name": "Explode", "frames": [], "loop": false}],
  "transitions": [{"from": "Fall", "to": "Explode", "conditions": [{"parameter": "explode"}]}]})";

class BombTest : public aw_test::PhysicsScene {
 protected:
  BombTest() {
    engine::ProjectSettings::SetCurrent(
        engine::ProjectSettings::Parse(R"({"tags": ["Bomb"], "layers": ["Default"]})", "test"));
    // The template names its components by type strings, so these registrations come before a test
    // parses it.
    auto& registry = engine::TypeRegistry::Global();
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterAnimationTypes(registry);
    TavrelGames::Aerowisp::Weapon::RegisterWeaponTypes(registry);
    engine.AddModule<engine::AnimationModule>();
    // Members with initialisers are built before the constructor's body runs, so baseSprite exists
    // here although it is declared further down.
    baseSprite->path = "bomb";
  }

  PoolSystem* MakePool(int amount) {
    // Created detached so that the template, the amount and willGrow are set before Adopt brings
    // the pool into the world.
    auto* object = engine.world().CreateDetached("Bombs");
    auto* pool = object->AddComponent<PoolSystem>();
    pool->pooledObject = engine::TemplateRef(engine::SceneData::Parse(kBombTemplate, "Bomb"), "Bomb");
    pool->poolAmount = amount;
    // With no growth a used-up pool returns null, which Drop passes on and the reuse test checks
    // for.
    pool->willGrow = false;
    engine.world().Adopt(object);
    return pool;
  }

  // A copy from the pool, given its controller and picture, placed and activated.
  Bomb* Drop(PoolSystem* pool, engine::Vec2 at) {
    engine::GameObject* copy = pool->GetObjectFromPool();
    if (!copy) return nullptr;
    copy->GetComponent<engine::Animator>()->SetController(controller);
    auto* bomb = copy->GetComponent<Bomb>();
    bomb->baseSprite.asset = baseSprite;
    copy->transform().SetPosition(at);
    // Comes last so that controller, picture and position are in place once the bomb is active.
    copy->SetActive(true);
    return bomb;
  }

  std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::Parse(kController, "test");
  std::shared_ptr<engine::Sprite> baseSprite = std::make_shared<engine::Sprite>();
};

// (physics steps since the drop, fall speed after that step): 0.362 units per second more
// each step, the top speed of 10 reached in the 28th step and kept.
struct FallCase {
  // Counted from the drop, not from the row before.
  int steps;
  float speed;
};

TEST_F(BombTest, FallSpeedGrowsEveryStepUpToTheTopSpeedAndMovesTheBombByIt) {
  // High enough, with no floor in the scene, that 200 steps of falling meet nothing.
  Bomb* bomb = Drop(MakePool(1), {0, 100});
  ASSERT_NE(bomb, nullptr);
  // The 27th step gives 27 * 0.362 = 9.774; the 28th would give 10.136 and is held at 10.
  const std::vector<FallCase> table = {{1, -0.362f}, {2, -0.724f}, {10, -3.62f}, {27, -9.774f},
                                       {28, -10.0f}, {29, -10.0f}, {200, -10.0f}};
  int done = 0;
  for (const FallCase& c : table) {
    const float before = bomb->transform().position().y;
    // Steps just the difference to the row before, for example 8 steps between the rows for 2 and
    // 10.
    Step(c.steps - done);
    done = c.steps;
    EXPECT_NEAR(bomb->tmpGravity, c.speed, 1e-4) << "after step " << c.steps;
    // A step lasts 0.02 seconds, so at the top speed the bomb moves 0.2 units in each.
    EXPECT_NEAR(bomb->deltaMovement.y, c.speed * 0.02f, 1e-5) << "after step " << c.steps;
    EXPECT_FLOAT_EQ(bomb->deltaMovement.x, 0);
    EXPECT_LT(bomb->transform().position().y, before);
  }
  EXPECT_FLOAT_EQ(bomb->transform().position().x, 0) << "straight down";
  // The sum of the speeds times the step: 27 steps of the arithmetic rise, then 173 at the top.
  float fallen = 0;
  for (int step = 1; step <= 200; ++step) fallen += std::max(-0.362f * step, -10.0f) * 0.02f;
  // The rise covers about 2.74 units and the 173 steps at top speed 34.6, so the bomb ends near y
  // 62.66.
  EXPECT_NEAR(bomb->transform().position().y, 100 + fallen, 1e-2);
}

// The first thing entering the trigger explodes the bomb; the area is off from then on,
// so a body that stays in it, or another that comes along, is met only once.
TEST_F(BombTest, ExplodesAtTheFirstContactStopsAndMeetsNothingMore) {
  // Centred at -0.5 with height 1, so the floor's top is at y 0.
  auto* floor = StaticBox("Floor", {0, -0.5f}, {10, 1});
  auto* floorProbe = floor->AddComponent<aw_test::ContactProbe>();
  Bomb* bomb = Drop(MakePool(1), {0, 3});
  ASSERT_NE(bomb, nullptr);
  auto* animator = bomb->GetComponent<engine::Animator>();
  // The 0.4 high box touches the floor once the bomb is below y 0.2. 27 steps bring it from 3 to
  // about 0.26 and the 28th to about 0.06. The cap of 100 turns a missed contact into a failed
  // check instead of an endless loop.
  for (int i = 0; i < 100 && !bomb->contact; ++i) Step(1);
  ASSERT_TRUE(bomb->contact);
  EXPECT_FLOAT_EQ(bomb->tmpGravity, 0);
  EXPECT_FALSE(bomb->boxTrigger->enabled());
  Step(1);  // the animator takes the trigger in its next advance
  EXPECT_EQ(animator->currentStateName(), "Explode");
  const float restingY = bomb->transform().position().y;
  EXPECT_GT(restingY, 0) << "stopped at the floor's top";
  auto* passer = Make("Passer", {-2, restingY});
  passer->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f});
  Body(passer, engine::BodyType::Kinematic, 0);
  // In 50 steps, one second, it goes from x -2 to 2 at the bomb's height, straight through the
  // place where the bomb rests.
  passer->AddComponent<aw_test::KinematicMover>()->velocity = {4, 0};
  auto* passerProbe = passer->AddComponent<aw_test::ContactProbe>();
  Step(50);
  EXPECT_FLOAT_EQ(bomb->transform().position().y, restingY);
  EXPECT_FLOAT_EQ(bomb->deltaMovement.y, 0);
  // The bomb stays where it touched the floor for all 50 steps, yet the floor has heard of it
  // once.
  EXPECT_EQ(floorProbe->Count("TriggerBegin:Bomb"), 1u);
  EXPECT_FALSE(passerProbe->Has("TriggerBegin:Bomb"));
  EXPECT_TRUE(bomb->gameObject().activeSelf()) << "waits for its animation to call Exploded";
}

// Exploded returns the copy; the reused copy is whole again and falls from speed 0.
TEST_F(BombTest, ExplodedReturnsItToThePoolAndTheReusedCopyStartsAfresh) {
  StaticBox("Floor", {0, -0.5f}, {10, 1});
  // A pool of one, so the second drop can only get the same copy back.
  PoolSystem* pool = MakePool(1);
  Bomb* bomb = Drop(pool, {0, 2});
  ASSERT_NE(bomb, nullptr);
  for (int i = 0; i < 100 && !bomb->contact; ++i) Step(1);
  ASSERT_TRUE(bomb->contact);
  auto* renderer = bomb->GetComponent<engine::SpriteRenderer>();
  // Puts another picture on the renderer, so that the check after the reuse shows the base picture
  // being restored.
  renderer->SetSprite(std::make_shared<engine::Sprite>());  // what the explosion shows
  EXPECT_EQ(pool->GetObjectFromPool(), nullptr) << "in use while it explodes";
  // Called directly, in place of the animation that would call it.
  bomb->Exploded();
  EXPECT_FALSE(bomb->gameObject().activeSelf());

  ASSERT_EQ(Drop(pool, {3, 5}), bomb);
  EXPECT_FALSE(bomb->contact);
  EXPECT_TRUE(bomb->boxTrigger->enabled());
  EXPECT_EQ(renderer->sprite.get(), baseSprite.get());
  Step(1);
  // Had the copy kept its speed from the first fall, this step would give more than 0.362.
  EXPECT_NEAR(bomb->tmpGravity, -0.362f, 1e-5) << "one step from rest";
  EXPECT_EQ(bomb->GetComponent<engine::Animator>()->currentStateName(), "Fall");
}

TEST_F(BombTest, MissingPartsAreLoggedAndTheBombStillFallsAndStops) {
  std::vector<std::string> errors;
  // Installed before the bomb is added, because the missing parts are logged while the component
  // is being added.
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  StaticBox("Floor", {0, -0.5f}, {10, 1});
  auto* object = Make("Bare Bomb", {0, 2});
  // The collider goes on before the bomb, which finds it on its own object without being given a
  // reference.
  object->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f});
  object->GetComponent<engine::BoxCollider>()->SetTrigger(true);
  auto* bomb = object->AddComponent<Bomb>();
  // Removes the listener, which holds a reference to the local vector, as soon as the messages are
  // in.
  engine::Log::SetListener({});
  // An assertion, so that a wrong count ends the test before the three entries are read by index.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Bare Bomb"), std::string::npos);
  EXPECT_NE(errors[0].find("animator"), std::string::npos);
  EXPECT_NE(errors[1].find("sprite renderer"), std::string::npos);
  EXPECT_NE(errors[2].find("audio source"), std::string::npos);
  EXPECT_EQ(bomb->boxTrigger.get(), object->GetComponent<engine::BoxCollider>()) << "found on the object";
  for (int i = 0; i < 100 && !bomb->contact; ++i) Step(1);
  EXPECT_TRUE(bomb->contact) << "a bodiless bomb moves by its transform and still meets the floor";
}

}  // namespace

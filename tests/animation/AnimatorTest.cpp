// Animator scenarios: event timing at speeds 1 and 2, trigger consumption,
// play by name, exit time, frames shown on the sprite renderer and children turned.

#include <gtest/gtest.h>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/app/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/UiImage.h"

using namespace engine;

namespace {

// Records the frame count at which its operation was called by an animation event.
class EventProbe : public Component {
 public:
  static constexpr const char* TypeName = "AnimatorTestProbe";
  // Makes Step callable under the name that the controller's event gives as its operation; the two
  // strings have to match.
  static void Reflect(TypeBuilder& t) { t.Operation("Step", &EventProbe::Step); }
  void Step() { frames.push_back(Time::FrameCount()); }
  std::vector<uint64_t> frames;
};

// Switches its object off and on from an animation event, as a thorn that jumps does.
class Restarter : public Component {
 public:
  static constexpr const char* TypeName = "AnimatorTestRestarter";
  static void Reflect(TypeBuilder& t) { t.Operation("Restart", &Restarter::Restart); }
  // Switching the object off and on resets its animator, here from inside that animator's own
  // event, while its step is still under way.
  void Restart() {
    if (++calls > 100) return;  // keeps a broken animator from looping for ever
    gameObject().SetActive(false);
    gameObject().SetActive(true);
  }
  int calls = 0;
};

// At 10 fps and 0.05 s per engine frame, each picture lasts 2 engine frames: one pass of Idle
// takes 8 and Shoot takes 4. Idle gives no "loop" and repeats; Shoot turns it off, and its
// exitTime of 1 is reached after one pass. The "*" transition applies whatever the current state,
// except from Dead into itself.
const char* kController = R"({
  "parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Dead", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "frames": ["demo/atlas#hero_0", "demo/atlas#hero_1", "demo/atlas#hero_2", "demo/atlas#hero_3"],
     "frameRate": 10, "events": [{"frame": 3, "operation": "Step"}]},
    {"name": "Shoot", "frames": ["demo/atlas#coin_0", "demo/atlas#coin_1"], "frameRate": 10, "loop": false,
     "rotations": [{"child": "Arm", "degrees": [0, 40]}], "shows": [{"child": "Flash"}]},
    {"name": "Dead", "frames": ["demo/atlas#alien_0"], "loop": false, "shows": [{"child": "Flash", "active": false}]}],
  "transitions": [
    {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Fire"}]},
    {"from": "Shoot", "to": "Idle", "exitTime": 1},
    {"from": "*", "to": "Dead", "conditions": [{"parameter": "Dead", "equals": true}]}]
})";

struct AnimatorFixture : ::testing::Test {
  Engine engine{[] {
    EngineConfig c;
    c.logToFile = false;
    c.dataFolder = "/tmp/aw_animation_tests";
    c.resourceFolder = AW_ASSET_DIR;
    c.fixedFrameSeconds = 0.05f;  // 20 frames per second: 2 frames per animation frame at 10 fps
    return c;
  }()};
  AnimationModule& module = engine.AddModule<AnimationModule>();
  Animator* animator = nullptr;
  EventProbe* probe = nullptr;
  SpriteRenderer* sprite = nullptr;
  GameObject* arm = nullptr;
  GameObject* flash = nullptr;
  void SetUp() override {
    TypeRegistry::Global().Add<EventProbe>();
    auto* o = engine.world().CreateObject("Hero");
    // The controller names Arm and Flash as children, so both hang below the animated object.
    // Flash begins switched off to let a test see it being shown.
    arm = engine.world().CreateObject("Arm", o);
    flash = engine.world().CreateObject("Flash", o);
    flash->SetActive(false);
    sprite = o->AddComponent<SpriteRenderer>();
    probe = o->AddComponent<EventProbe>();
    animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::Parse(kController, "test"));
  }
};

}  // namespace

TEST_F(AnimatorFixture, EventFiresWhenItsFrameIsReachedAtSpeedOne) {
  // Frame 3 at 10 fps begins at 0.3 s: the 6th engine frame of 0.05 s.
  engine.StepFrames(8);
  EXPECT_EQ(probe->frames, (std::vector<uint64_t>{6}));
  engine.StepFrames(8);  // looped: frame 3 again at 0.7 s (frame 14)
  EXPECT_EQ(probe->frames, (std::vector<uint64_t>{6, 14}));
  // After 16 frames the clock stands at 0.8 s, right where two passes end, so the picture is
  // compared with the animator's own frame and not with a fixed name.
  EXPECT_EQ(sprite->sprite.path, "demo/atlas#hero_" + std::to_string(animator->currentFrame() % 4));
}

TEST_F(AnimatorFixture, WithoutASpriteRendererTheFramesGoToAUiImage) {
  auto* badge = engine.world().CreateObject("Badge");
  auto* image = badge->AddComponent<UiImage>();
  auto* spinner = badge->AddComponent<Animator>();
  spinner->SetController(AnimatorController::Parse(kController, "test"));
  std::vector<std::string> shown;
  // Notes a picture when it differs from the one before. Seven frames stop short of 0.4 s, where
  // the loop would bring hero_0 again.
  for (int i = 0; i < 7; ++i) {  // 0.35 s: the four frames of one pass
    engine.StepFrames(1);
    if (shown.empty() || shown.back() != image->sprite.path) shown.push_back(image->sprite.path);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"demo/atlas#hero_0", "demo/atlas#hero_1", "demo/atlas#hero_2",
                                             "demo/atlas#hero_3"}));
}

TEST_F(AnimatorFixture, EventFiresTwiceAsEarlyAtSpeedTwo) {
  animator->speed = 2;
  engine.StepFrames(4);
  // At double speed frame 3 is due after 0.15 s, the third engine frame, instead of 0.3 s.
  EXPECT_EQ(probe->frames, (std::vector<uint64_t>{3}));
}

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionThatUsesIt) {
  animator->SetTrigger("Fire");
  EXPECT_TRUE(animator->IsTriggerSet("Fire"));
  engine.StepFrames(1);
  EXPECT_EQ(animator->currentStateName(), "Shoot");
  EXPECT_FALSE(animator->IsTriggerSet("Fire"));
  // Back to Idle once Shoot has played through (2 frames at 10 fps = 0.2 s), and no re-shoot.
  engine.StepFrames(4);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  engine.StepFrames(2);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAndPlayByNameJumps) {
  animator->SetTrigger("Fire");
  animator->ResetTrigger("Fire");
  engine.StepFrames(2);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->Play("Shoot"));
  // Play shows the first frame at once, without waiting for a step, while an unknown name returns
  // false and leaves the state as it was.
  EXPECT_EQ(sprite->sprite.path, "demo/atlas#coin_0");
  EXPECT_FALSE(animator->Play("Nope"));
  EXPECT_EQ(animator->currentStateName(), "Shoot");
}

TEST_F(AnimatorFixture, AnyStateTransitionOnABool) {
  animator->SetBool("Dead", true);
  engine.StepFrames(1);
  EXPECT_EQ(animator->currentStateName(), "Dead");
  engine.StepFrames(5);
  EXPECT_EQ(animator->currentStateName(), "Dead");  // no re-entry from any state into itself
}

TEST_F(AnimatorFixture, StatesShowAndHideChildrenAsTheyBegin) {
  animator->SetTrigger("Fire");
  engine.StepFrames(1);
  EXPECT_TRUE(flash->activeSelf()) << "Shoot shows it";
  // Four frames play Shoot to its end and the exit transition goes back to Idle; two more pass
  // there.
  engine.StepFrames(6);
  ASSERT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(flash->activeSelf()) << "a state that names nothing leaves it";
  animator->SetBool("Dead", true);
  engine.StepFrames(1);
  EXPECT_FALSE(flash->activeSelf());
}

TEST_F(AnimatorFixture, AReactivatedObjectStartsFromTheDefaultStateWithItsParameters) {
  animator->SetTrigger("Fire");
  engine.StepFrames(1);
  ASSERT_EQ(animator->currentStateName(), "Shoot");
  animator->SetBool("Dead", true);
  animator->gameObject().SetActive(false);
  // Reactivation resets the state and keeps the parameters. No step runs before the checks, so the
  // still-true Dead hasn't yet moved the animator on from Idle.
  animator->gameObject().SetActive(true);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->GetBool("Dead"));
}

TEST_F(AnimatorFixture, AStateTurnsAChildFrameByFrameAndTheAngleStays) {
  arm->transform().SetLocalRotation(-5);
  engine.StepFrames(1);
  EXPECT_EQ(arm->transform().localRotation(), -5) << "Idle turns nothing";
  animator->SetTrigger("Fire");
  engine.StepFrames(1);
  ASSERT_EQ(animator->currentStateName(), "Shoot");
  // Shoot begins at 0 degrees. One engine frame is half of a picture, so the angle is halfway from
  // 0 to 40, which is 20; the next reaches 40, and the third has no later angle to move to.
  const float expected[] = {20, 40, 40};  // half-way to the second frame's angle, then held at the last
  for (float angle : expected) {
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(arm->transform().localRotation(), angle);
  }
  engine.StepFrames(4);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(arm->transform().localRotation(), 40);
}

TEST_F(AnimatorFixture, AnEventThatRestartsItsOwnStateEndsTheStep) {
  TypeRegistry::Global().Add<Restarter>();
  auto* o = engine.world().CreateObject("Jumper");
  auto* restarter = o->AddComponent<Restarter>();
  auto* jumper = o->AddComponent<Animator>();
  jumper->SetController(AnimatorController::Parse(
      R"({"states": [{"name": "Rest", "frames": ["demo/atlas#hero_0", "demo/atlas#hero_1"], "frameRate": 10,
                      "loop": false, "events": [{"frame": 1, "operation": "Restart"}]}]})",
      "jumper"));
  // If the step went on after the restart, the old progress could be applied to the fresh state,
  // and currentFrame would not be back at 0.
  engine.StepFrames(2);  // 0.1 s: frame 1
  EXPECT_EQ(restarter->calls, 1);
  EXPECT_EQ(jumper->currentFrame(), 0) << "back at the start of its state";
  // Rest doesn't loop, so a second call can come only from the restart: another 0.1 s from its
  // beginning reaches frame 1 again.
  engine.StepFrames(2);
  EXPECT_EQ(restarter->calls, 2);
}

TEST(AnimatorController, BadFilesNameTheProblem) {
  EXPECT_THROW(AnimatorController::Parse("{", "bad"), DataError);
  EXPECT_THROW(AnimatorController::Parse(R"({"states": []})", "bad"), DataError);
  try {
    // 1e400 is too large for a double, and the JSON library throws its own exception for it. Parse
    // must turn that into a DataError that carries the given name and the library's text.
    AnimatorController::Parse(R"({"states": [{"name": "A", "frameRate": 1e400}]})", "ctl");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("ctl: [json.exception.out_of_range.406]"), std::string::npos) << e.what();
  }
  try {
    // The transition leads to a state B that is not defined; the file is refused while parsing,
    // not when the transition would be taken.
    AnimatorController::Parse(R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "ctl");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("ctl"), std::string::npos);
  }
  try {
    // An empty list of angles leaves nothing to turn the child to, so the message names the state
    // and the child.
    AnimatorController::Parse(R"({"states": [{"name": "Swing", "rotations": [{"child": "Arm", "degrees": []}]}]})", "ctl");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("state \"Swing\": rotation of \"Arm\" has no angles"), std::string::npos)
        << e.what();
  }
}

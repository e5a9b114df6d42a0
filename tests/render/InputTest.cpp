// Input mapping: scripted axes and held button, keyboard, touch and gamepad through
// pushed events, taps shorter than a frame, the touch stick's knob, fingers claimed
// by buttons, and the last used kind of device.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"

using namespace engine;

namespace {
EngineConfig Config() {
  EngineConfig c;
  c.logToFile = false;
  c.dataFolder = "/tmp/aw_input_tests";
  return c;
}

void Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  EventPump::Deliver(e);
}

void Finger(Uint32 type, long long id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  EventPump::Deliver(e);
}

// A game controller made by SDL itself, so its events come through SDL's queue as a real one's would.
class VirtualPad {
 public:
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  }
  ~VirtualPad() { Unplug(); }
  // As a cable pulled out: SDL reports the controller removed.
  void Unplug() {
    if (!joystick_) return;
    const int index = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == index) SDL_JoystickDetachVirtual(i);
  }
  bool ok() const { return joystick_ != nullptr; }
  void SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    SDL_JoystickUpdate();  // queues the change as an event
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};
}  // namespace

TEST(Input, ScriptedStepsGiveAxesAndHeldFireFrameByFrame) {
  Engine engine(Config());
  auto& input = engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .touch = false});
  input.scriptedSource()->Play({{.seconds = 2.0f / 30, .move = {1, 0}, .fire = true},
                                {.seconds = 1.0f / 30, .move = {-0.5f, 1}, .fire = false}});
  InputPlayer& p = Input::Player(0);
  engine.StepFrames(1);
  EXPECT_EQ(p.GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{1, 0}));
  EXPECT_TRUE(p.GetButton("Fire"));
  EXPECT_TRUE(p.GetButtonDown("Fire"));
  engine.StepFrames(1);
  EXPECT_TRUE(p.GetButton("Fire"));
  EXPECT_FALSE(p.GetButtonDown("Fire"));
  engine.StepFrames(1);
  EXPECT_EQ(p.GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{-0.5f, 1}));
  EXPECT_FLOAT_EQ(p.GetAxis("MoveVertical"), 1);
  EXPECT_FALSE(p.GetButton("Fire"));
  engine.StepFrames(1);
  EXPECT_EQ(p.GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{0, 0}));
  EXPECT_FALSE(p.GetButton("Jump"));
}

TEST(Input, ValuesAreClampedToMinusOneToOne) {
  Engine engine(Config());
  auto& input = engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .touch = false});
  input.scriptedSource()->Set({3, -2}, false);
  engine.StepFrames(1);
  EXPECT_EQ(Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{1, -1}));
}

TEST(Input, KeyboardArrowsWasdAndSpace) {
  Engine engine(Config());
  engine.AddModule<InputModule>(InputSettings{.gamepad = false, .touch = false, .scripted = false});
  Key(SDL_SCANCODE_A, true);
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_SPACE, true);
  engine.StepFrames(1);
  EXPECT_EQ(Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{-1, 1}));
  EXPECT_TRUE(Input::Player(0).GetButton("Fire"));
  Key(SDL_SCANCODE_SPACE, false);
  engine.StepFrames(1);
  EXPECT_FALSE(Input::Player(0).GetButton("Fire"));
}

TEST(Input, TouchStickOnTheLeftFireOnTheRight) {
  Engine engine(Config());
  engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .scripted = false});
  Finger(SDL_FINGERDOWN, 1, 0.2f, 0.7f);
  Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f);  // far up: full deflection
  Finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f);
  engine.StepFrames(1);
  const Vec2 move = Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical");
  EXPECT_NEAR(move.x, 0, 1e-5);
  EXPECT_NEAR(move.y, 1, 1e-5);
  EXPECT_TRUE(Input::Player(0).GetButton("Fire"));
  Finger(SDL_FINGERUP, 2, 0.8f, 0.5f);
  engine.StepFrames(1);
  EXPECT_FALSE(Input::Player(0).GetButton("Fire"));
}

// Pressed and let go between two frames: the next frame sees one press, the one after none.
TEST(Input, ATapShorterThanAFrameIsOnePress) {
  struct Case {
    const char* what;
    const char* button;
    std::function<void(bool down)> press;
  } cases[] = {
      {"Space", "Fire", [](bool down) { Key(SDL_SCANCODE_SPACE, down); }},
      {"Escape", "Pause", [](bool down) { Key(SDL_SCANCODE_ESCAPE, down); }},
      {"a finger on the right", "Fire", [](bool down) { Finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, 3, 0.8f, 0.5f); }},
      {"gamepad A", "Fire", nullptr},
      {"gamepad Start", "Pause", nullptr},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine(Config());
    engine.AddModule<InputModule>(InputSettings{.scripted = false});
    std::unique_ptr<VirtualPad> pad;
    if (!c.press) {
      pad = std::make_unique<VirtualPad>();
      ASSERT_TRUE(pad->ok()) << SDL_GetError();
      engine.StepFrames(1);  // the controller arrives
      const auto button = std::string(c.button) == "Fire" ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_START;
      c.press = [&pad, button](bool down) { pad->SetButton(button, down); };
    }
    InputPlayer& p = Input::Player(0);
    engine.StepFrames(1);
    ASSERT_FALSE(p.GetButton(c.button));
    c.press(true);
    c.press(false);
    engine.StepFrames(1);
    EXPECT_TRUE(p.GetButtonDown(c.button));
    EXPECT_TRUE(p.GetButton(c.button));
    engine.StepFrames(1);
    EXPECT_FALSE(p.GetButton(c.button));
    EXPECT_FALSE(p.GetButtonDown(c.button));
    // Held across frames it is still one press, and letting go ends it at the next frame.
    c.press(true);
    engine.StepFrames(2);
    EXPECT_TRUE(p.GetButton(c.button));
    EXPECT_FALSE(p.GetButtonDown(c.button));
    c.press(false);
    engine.StepFrames(1);
    EXPECT_FALSE(p.GetButton(c.button));
  }
}

// The knob follows the finger in radii of the stick, clamped to the rim; a small
// offset shows on the knob but moves nothing.
TEST(Input, TouchStickKnobIsClampedAndHasADeadZone) {
  struct Case {
    const char* what;
    Vec2 travel;  // of the finger, in stick radii, y up
    Vec2 knob, move;
  } cases[] = {
      {"inside the dead zone", {0, 0.05f}, {0, 0.05f}, {0, 0}},
      {"half way up", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
      {"half way right", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
      {"past the rim, down and right: clamped, same direction", {1.2f, -1.6f}, {0.6f, -0.8f}, {0.6f, -0.8f}},
  };
  constexpr float kAspect = 20.0f / 9.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine(Config());
    engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .scripted = false});
    auto* touch = Input::Player(0).FindSource<TouchSource>();
    ASSERT_NE(touch, nullptr);
    touch->SetScreenAspect(kAspect);
    const float r = touch->stickRadius();  // of the screen height; x is of the wider width
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    Finger(SDL_FINGERMOTION, 1, 0.25f + c.travel.x * r / kAspect, 0.5f - c.travel.y * r);
    engine.StepFrames(1);
    const TouchSource::Stick stick = touch->stick();
    EXPECT_TRUE(stick.held);
    EXPECT_EQ(stick.origin, (Vec2{0.25f, 0.5f}));
    EXPECT_NEAR(stick.knob.x, c.knob.x, 1e-4);
    EXPECT_NEAR(stick.knob.y, c.knob.y, 1e-4);
    const Vec2 move = Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical");
    EXPECT_NEAR(move.x, c.move.x, 1e-4);
    EXPECT_NEAR(move.y, c.move.y, 1e-4);
    Finger(SDL_FINGERUP, 1, 0, 0);
    engine.StepFrames(1);
    EXPECT_FALSE(touch->stick().held);
    EXPECT_EQ(Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{0, 0}));
  }
}

// A finger that lands on something that claims it (a button) neither steers nor
// fires, for as long as it stays down; other fingers still do.
TEST(Input, ClaimedFingersAreLeftToTheirOwner) {
  Engine engine(Config());
  engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .scripted = false});
  auto* touch = Input::Player(0).FindSource<TouchSource>();
  ASSERT_NE(touch, nullptr);
  touch->SetClaimTest([](Vec2 p) { return p.y < 0.2f; });  // a button bar along the top
  InputPlayer& p = Input::Player(0);
  Finger(SDL_FINGERDOWN, 1, 0.2f, 0.1f);
  Finger(SDL_FINGERMOTION, 1, 0.2f, 0.6f);
  Finger(SDL_FINGERDOWN, 2, 0.9f, 0.1f);
  engine.StepFrames(1);
  EXPECT_FALSE(touch->stick().held);
  EXPECT_EQ(p.GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{0, 0}));
  EXPECT_FALSE(p.GetButton("Fire")) << "not even as a tap";
  Finger(SDL_FINGERDOWN, 3, 0.9f, 0.7f);
  Finger(SDL_FINGERDOWN, 4, 0.2f, 0.7f);
  Finger(SDL_FINGERMOTION, 4, 0.2f, 0.5f);
  engine.StepFrames(1);
  EXPECT_TRUE(p.GetButton("Fire"));
  EXPECT_NEAR(p.GetAxis("MoveVertical"), 1, 1e-5);
}

// The last kind of device used: a key, a gamepad, a finger; the phone's back key is no keyboard.
TEST(Input, TheLastUsedKindFollowsThePlayersHands) {
  Engine engine(Config());
  engine.AddModule<InputModule>(InputSettings{.scripted = false});
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  engine.StepFrames(1);  // the controller arrives
  EXPECT_EQ(Input::LastUsedKind(), InputKind::None);
  struct Step {
    const char* what;
    std::function<void()> act;
    InputKind expected;
  } steps[] = {
      {"a finger", [] { Finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f); }, InputKind::Touch},
      {"a key", [] { Key(SDL_SCANCODE_A, true); }, InputKind::Keyboard},
      {"a finger again", [] { Finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f); }, InputKind::Touch},
      {"the back key", [] { Key(SDL_SCANCODE_AC_BACK, true); }, InputKind::Touch},
      {"gamepad A", [&pad] { pad.SetButton(SDL_CONTROLLER_BUTTON_A, true); }, InputKind::Gamepad},
      {"a key after the gamepad", [] { Key(SDL_SCANCODE_SPACE, true); }, InputKind::Keyboard},
  };
  for (const Step& s : steps) {
    s.act();
    engine.StepFrames(1);
    EXPECT_EQ(Input::LastUsedKind(), s.expected) << "after " << s.what;
  }
}

// Two gamepads: the first steers; pulled out, the other one takes over without a new plug-in.
TEST(Input, TheNextGamepadTakesOverWhenTheOneInUseIsUnplugged) {
  Engine engine(Config());
  engine.AddModule<InputModule>(InputSettings{.keyboard = false, .touch = false, .scripted = false});
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  ASSERT_TRUE(first->ok() && second.ok()) << SDL_GetError();
  engine.StepFrames(1);  // both arrive
  InputPlayer& player = Input::Player(0);
  second.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  engine.StepFrames(1);
  EXPECT_FALSE(player.GetButton("Fire")) << "the second pad is not in use yet";
  second.SetButton(SDL_CONTROLLER_BUTTON_A, false);
  first->SetButton(SDL_CONTROLLER_BUTTON_A, true);
  engine.StepFrames(1);
  EXPECT_TRUE(player.GetButton("Fire")) << "the first pad steers";

  first->Unplug();
  engine.StepFrames(2);
  EXPECT_FALSE(player.GetButton("Fire")) << "the unplugged pad's button is not held forever";
  second.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  engine.StepFrames(1);
  EXPECT_TRUE(player.GetButton("Fire")) << "the second pad took over";
}

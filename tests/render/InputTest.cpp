// Input mapping: scripted axes and held button, keyboard, touch and gamepad through
// pushed events, taps shorter than a frame.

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
  ~VirtualPad() {
    if (!joystick_) return;
    const int index = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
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

// Input mapping: scripted axes and held button, keyboard through pushed events.

#include <SDL.h>
#include <gtest/gtest.h>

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
  auto key = [](SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    EventPump::Deliver(e);
  };
  key(SDL_SCANCODE_A, true);
  key(SDL_SCANCODE_UP, true);
  key(SDL_SCANCODE_SPACE, true);
  engine.StepFrames(1);
  EXPECT_EQ(Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical"), (Vec2{-1, 1}));
  EXPECT_TRUE(Input::Player(0).GetButton("Fire"));
  key(SDL_SCANCODE_SPACE, false);
  engine.StepFrames(1);
  EXPECT_FALSE(Input::Player(0).GetButton("Fire"));
}

TEST(Input, TouchStickOnTheLeftFireOnTheRight) {
  Engine engine(Config());
  engine.AddModule<InputModule>(InputSettings{.keyboard = false, .gamepad = false, .scripted = false});
  auto finger = [](Uint32 type, long long id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    EventPump::Deliver(e);
  };
  finger(SDL_FINGERDOWN, 1, 0.2f, 0.7f);
  finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f);  // far up: full deflection
  finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f);
  engine.StepFrames(1);
  const Vec2 move = Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical");
  EXPECT_NEAR(move.x, 0, 1e-5);
  EXPECT_NEAR(move.y, 1, 1e-5);
  EXPECT_TRUE(Input::Player(0).GetButton("Fire"));
  finger(SDL_FINGERUP, 2, 0.8f, 0.5f);
  engine.StepFrames(1);
  EXPECT_FALSE(Input::Player(0).GetButton("Fire"));
}

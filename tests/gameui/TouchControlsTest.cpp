// The on-screen stick and fire button of the level interface, driven by SDL's
// finger events as a phone sends them: the knob follows the finger within the
// base, the button shows pressed while held, keys and gamepads hide the controls,
// menus cover them, a finger on a button belongs to the button, and the controls
// fit 16:9, 20:9 and 4:3 screens. Level "1" played by touch is screenshotted.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "SceneSearch.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneData.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "game/session/GameHandler.h"
#include "game/ui/touch/TouchControls.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::UI::TouchControls;

namespace {

engine::EngineConfig Config(const char* name) {
  const auto data = aw_test::ProcessTempFolder(name);
  std::filesystem::remove_all(data);
  return {.fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}

void Deliver(SDL_Event e) { engine::EventPump::Deliver(e); }

void Finger(Uint32 type, long long id, engine::Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = at.x;
  e.tfinger.y = at.y;
  Deliver(e);
}

engine::Vec2 Centre(const engine::CanvasRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Closer than `gap` pixels counts as touching.
bool Overlap(const engine::CanvasRect& a, const engine::CanvasRect& b, float gap = 0) {
  return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

void RegisterOnce() {
  static const bool registered = [] {
    engine::RegisterRenderAssetLoaders();
    aerowisp::RegisterAppTypes();
    return true;
  }();
  (void)registered;
}

// The level interface on an offscreen screen of one size, fed by touch and keys.
struct TouchScreen {
  TouchScreen(int width, int height) : width(width), height(height) {
    RegisterOnce();
    engine.AddModule<engine::InputModule>(engine::InputSettings{.gamepad = false, .scripted = false});
    render = &engine.AddModule<engine::RenderModule>(
        engine::RenderSettings{.backend = engine::RenderBackend::Offscreen, .width = width, .height = height});
    engine.AddModule<engine::UiModule>();
    ui = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());
    controls = aw_test::FindInHierarchy(*ui, "TouchControls")->GetComponent<TouchControls>();
    engine.StepFrames(1);
  }

  engine::GameObject& Object(const char* name) { return *aw_test::FindInHierarchy(*ui, name); }
  engine::CanvasRect Rect(const char* name) { return Object(name).GetComponent<engine::UiRect>()->Rect(); }
  bool Shown(const char* name) { return Object(name).activeInHierarchy(); }

  // Canvas pixels to the output, and to the normalised window coordinates of a finger.
  float Scale() const {
    return std::min(static_cast<float>(width) / render->canvasWidth(), static_cast<float>(height) / render->canvasHeight());
  }
  engine::Vec2 ToOutput(engine::Vec2 canvas) const {
    const float s = Scale();
    return {(width - render->canvasWidth() * s) / 2 + canvas.x * s, (height - render->canvasHeight() * s) / 2 + canvas.y * s};
  }
  engine::CanvasRect ToOutput(const engine::CanvasRect& r) const {
    const engine::Vec2 at = ToOutput(engine::Vec2{r.x, r.y});
    return {at.x, at.y, r.w * Scale(), r.h * Scale()};
  }
  engine::Vec2 ToFinger(engine::Vec2 canvas) const {
    const engine::Vec2 out = ToOutput(canvas);
    return {out.x / width, out.y / height};
  }
  engine::Vec2 Move() const { return engine::Input::Player(0).GetAxisPair("MoveHorizontal", "MoveVertical"); }
  std::string FireSprite() { return Object("FireButton").GetComponent<engine::UiImage>()->sprite.path; }

  int width, height;
  engine::Engine engine{Config("aw_touch_controls_tests")};
  engine::RenderModule* render = nullptr;
  engine::GameObject* ui = nullptr;
  TouchControls* controls = nullptr;
};

}  // namespace

TEST(TouchControls, TheStickAppearsUnderTheFingerAndItsKnobStaysInsideTheBase) {
  TouchScreen s(1280, 720);
  EXPECT_FALSE(s.Shown("StickBase")) << "nothing before the first touch";
  const engine::CanvasRect rest = s.Rect("StickBase");

  const engine::Vec2 down{400, 380};  // canvas pixels, left half
  Finger(SDL_FINGERDOWN, 1, s.ToFinger(down));
  s.engine.StepFrames(1);
  ASSERT_TRUE(s.Shown("StickBase"));
  const engine::CanvasRect base = s.Rect("StickBase");
  const float radius = base.w / 2;
  EXPECT_NEAR(Centre(base).x, down.x, 1);
  EXPECT_NEAR(Centre(base).y, down.y, 1);
  EXPECT_NEAR(Centre(s.Rect("StickKnob")).x, down.x, 1);
  EXPECT_EQ(s.Move(), (engine::Vec2{0, 0}));

  struct Case {
    const char* what;
    engine::Vec2 finger;  // canvas pixels from the point of touch, y down
    engine::Vec2 knob;    // the knob's centre from the base's, y down
  } cases[] = {
      {"half way up", {0, -0.5f * radius}, {0, -0.5f * radius}},
      {"a little right and down", {0.3f * radius, 0.4f * radius}, {0.3f * radius, 0.4f * radius}},
      {"far beyond the rim, up and right: on the rim", {6 * radius, -8 * radius}, {0.6f * radius, -0.8f * radius}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Finger(SDL_FINGERMOTION, 1, s.ToFinger(down + c.finger));
    s.engine.StepFrames(1);
    const engine::Vec2 knob = Centre(s.Rect("StickKnob")) - Centre(s.Rect("StickBase"));
    EXPECT_NEAR(knob.x, c.knob.x, 1);
    EXPECT_NEAR(knob.y, c.knob.y, 1);
    EXPECT_NEAR(Centre(s.Rect("StickBase")).x, down.x, 1) << "the base stays where the finger went down";
    // The player's axes are the knob's offset in radii, y up.
    EXPECT_NEAR(s.Move().x, c.knob.x / radius, 0.01);
    EXPECT_NEAR(s.Move().y, -c.knob.y / radius, 0.01);
  }

  Finger(SDL_FINGERUP, 1, s.ToFinger(down));
  s.engine.StepFrames(1);
  EXPECT_TRUE(s.Shown("StickBase")) << "touch is still the last input";
  EXPECT_NEAR(s.Rect("StickBase").x, rest.x, 1) << "back at its corner";
  EXPECT_NEAR(s.Rect("StickBase").y, rest.y, 1);
  EXPECT_NEAR(Centre(s.Rect("StickKnob")).x, Centre(rest).x, 1);
  EXPECT_EQ(s.Move(), (engine::Vec2{0, 0}));
}

TEST(TouchControls, TheFireButtonShowsPressedWhileAFingerHoldsTheRightHalf) {
  TouchScreen s(1280, 720);
  const std::string idle = "Sprites/TouchControls#fire_button", pressed = "Sprites/TouchControls#fire_button_pressed";
  Finger(SDL_FINGERDOWN, 5, {0.8f, 0.7f});
  s.engine.StepFrames(1);
  ASSERT_TRUE(s.Shown("FireButton"));
  EXPECT_EQ(s.FireSprite(), pressed);
  EXPECT_TRUE(engine::Input::Player(0).GetButton("Fire"));
  s.engine.StepFrames(3);
  EXPECT_EQ(s.FireSprite(), pressed) << "for as long as it is held";
  Finger(SDL_FINGERUP, 5, {0.8f, 0.7f});
  s.engine.StepFrames(1);
  EXPECT_EQ(s.FireSprite(), idle);
  EXPECT_FALSE(engine::Input::Player(0).GetButton("Fire"));
}

TEST(TouchControls, KeysAndGamepadsHideTheControlsAndATouchShowsThemAgain) {
  TouchScreen s(1280, 720);
  SDL_Event key{}, pad{}, stick{}, drift{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  stick.type = drift.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.value = 30000;
  drift.caxis.value = 2000;
  struct Case {
    const char* what;
    SDL_Event event;
    bool shownAfter;
  } cases[] = {
      {"a key", key, false},
      {"a gamepad button", pad, false},
      {"a gamepad stick pushed", stick, false},
      {"a resting gamepad stick's drift", drift, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Finger(SDL_FINGERDOWN, 1, {0.8f, 0.5f});
    Finger(SDL_FINGERUP, 1, {0.8f, 0.5f});
    s.engine.StepFrames(1);
    ASSERT_TRUE(s.Shown("StickBase") && s.Shown("FireButton"));
    Deliver(c.event);
    s.engine.StepFrames(1);
    EXPECT_EQ(s.Shown("StickBase"), c.shownAfter);
    EXPECT_EQ(s.Shown("FireButton"), c.shownAfter);
    EXPECT_EQ(s.controls->shown(), c.shownAfter);
  }
}

TEST(TouchControls, AFingerOnThePauseButtonPausesWithoutSteeringOrFiringAndTheMenuHidesTheControls) {
  TouchScreen s(1280, 720);
  const engine::Vec2 pause = s.ToFinger(Centre(s.Rect("PauseButton")));
  Finger(SDL_FINGERDOWN, 1, pause);
  Finger(SDL_FINGERMOTION, 1, {pause.x - 0.3f, pause.y + 0.3f});  // slides off towards the stick
  s.engine.StepFrames(1);
  EXPECT_FALSE(engine::Input::Player(0).GetButton("Fire"));
  EXPECT_EQ(s.Move(), (engine::Vec2{0, 0}));
  Finger(SDL_FINGERMOTION, 1, pause);
  Finger(SDL_FINGERUP, 1, pause);
  s.engine.StepFrames(1);
  ASSERT_TRUE(s.Shown("PauseMenu")) << "the button had the finger";
  EXPECT_FALSE(s.Shown("StickBase")) << "hidden under the menu";
  EXPECT_FALSE(s.Shown("FireButton"));

  // Fingers on the open menu are the menu's.
  Finger(SDL_FINGERDOWN, 2, s.ToFinger({300, 500}));
  Finger(SDL_FINGERMOTION, 2, s.ToFinger({300, 300}));
  s.engine.StepFrames(1);
  EXPECT_EQ(s.Move(), (engine::Vec2{0, 0}));
  EXPECT_FALSE(s.Shown("StickBase"));
  Finger(SDL_FINGERUP, 2, s.ToFinger({300, 300}));

  const engine::Vec2 resume = s.ToFinger(Centre(s.Rect("ResumeButton")));
  Finger(SDL_FINGERDOWN, 3, resume);
  Finger(SDL_FINGERUP, 3, resume);
  s.engine.StepFrames(2);
  EXPECT_FALSE(s.Shown("PauseMenu"));
  EXPECT_TRUE(s.Shown("StickBase")) << "back with the level";
  EXPECT_FALSE(engine::Input::Player(0).GetButton("Fire")) << "the resume tap was the button's";
}

// Both controls inside the screen, a margin of 3 % of the short side from its edges,
// at least 9 % of its height across, and 8 pixels clear of each other and the other widgets.
TEST(TouchControls, TheControlsFitEveryScreenShapeInTheirCorners) {
  struct Size {
    int width, height;
  };
  for (Size size : {Size{1280, 720}, Size{2400, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    TouchScreen s(size.width, size.height);
    Finger(SDL_FINGERDOWN, 1, {0.8f, 0.5f});
    Finger(SDL_FINGERUP, 1, {0.8f, 0.5f});
    s.engine.StepFrames(1);
    ASSERT_TRUE(s.controls->shown());
    const float shortSide = std::min(size.width, size.height);
    const char* controls[] = {"StickBase", "FireButton"};
    for (const char* name : controls) {
      SCOPED_TRACE(name);
      const engine::CanvasRect r = s.ToOutput(s.Rect(name));
      EXPECT_GE(std::min({r.x, r.y, size.width - (r.x + r.w), size.height - (r.y + r.h)}), 0.03f * shortSide);
      EXPECT_GE(std::min(r.w, r.h), 0.09f * size.height);
    }
    const engine::CanvasRect stick = s.ToOutput(s.Rect("StickBase")), fire = s.ToOutput(s.Rect("FireButton"));
    EXPECT_LT(stick.x + stick.w, fire.x) << "stick on the left, fire button on the right";
    EXPECT_GT(stick.y + stick.h / 2, size.height / 2.0f) << "both in the bottom half";
    EXPECT_GT(fire.y + fire.h / 2, size.height / 2.0f);
    // Nothing else of the level interface lies under them.
    const engine::CanvasRect canvas{0, 0, static_cast<float>(s.render->canvasWidth()), static_cast<float>(s.render->canvasHeight())};
    for (engine::UiRect* widget : s.ui->GetComponent<engine::DisplayLayer>()->Widgets()) {
      const engine::CanvasRect w = widget->Rect();
      const std::string name = widget->gameObject().name();
      if (w.w >= canvas.w && w.h >= canvas.h) continue;  // the layer's full-screen containers
      if (name == "StickBase" || name == "StickKnob" || name == "FireButton") continue;
      for (const char* control : controls)
        EXPECT_FALSE(Overlap(w, s.Rect(control), 8)) << name << " lies under or next to " << control;
    }
  }
}

// Level "1" as a phone plays it: a thumb on the stick flies the character up and
// right, a finger on the right fires; the picture is kept for a look.
TEST(TouchControls, TouchFliesThePlayerInLevelOne) {
  RegisterOnce();
  engine::Engine engine(Config("aw_touch_level_one"));
  aerowisp::CommandLine host;
  host.headless = true;
  aerowisp::InstallModules(engine, host);
  aerowisp::StartScene(engine, "1");
  ASSERT_TRUE(GameHandler::PlayerObject);
  engine.StepFrames(30);
  const engine::Vec2 before = GameHandler::PlayerObject->transform().position().xy();

  Finger(SDL_FINGERDOWN, 1, {0.16f, 0.74f});
  Finger(SDL_FINGERMOTION, 1, {0.16f + 0.08f * 9 / 16, 0.74f - 0.07f});  // up and right, past the rim
  Finger(SDL_FINGERDOWN, 2, {0.86f, 0.78f});
  engine.StepFrames(20);
  const engine::Vec2 after = GameHandler::PlayerObject->transform().position().xy();
  EXPECT_GT(after.x, before.x + 0.2f);
  EXPECT_GT(after.y, before.y + 0.2f);
  EXPECT_TRUE(engine::Input::Player(0).GetButton("Fire"));
  const auto controls = engine.world().FindComponentsOfType<TouchControls>();
  ASSERT_EQ(controls.size(), 1u);
  EXPECT_TRUE(controls.front()->shown());

  const auto shot = aw_test::ProcessTempFolder("aw_touch_level_one") / "touch-controls.png";
  ASSERT_TRUE(engine::RenderModule::Current()->SaveScreenshot(shot.string()));
  std::printf("screenshot: %s\n", shot.c_str());
}

// The game-over overlay lies on a display layer of its own above the level's: the
// controls still step aside, and fingers on it do not fly the fallen character.
TEST(TouchControls, TheGameOverMenuHidesTheControlsAndKeepsItsFingers) {
  TouchScreen s(1280, 720);
  Finger(SDL_FINGERDOWN, 1, {0.8f, 0.5f});
  Finger(SDL_FINGERUP, 1, {0.8f, 0.5f});
  s.engine.StepFrames(1);
  ASSERT_TRUE(s.controls->shown());
  engine::GameObject* overlay = engine::TemplateRef::Load("UI/Prefabs/GameOverUi").Instantiate(s.engine.world());
  ASSERT_NE(overlay, nullptr);
  s.engine.StepFrames(1);
  EXPECT_FALSE(s.controls->shown());
  Finger(SDL_FINGERDOWN, 2, {0.2f, 0.6f});
  Finger(SDL_FINGERMOTION, 2, {0.2f, 0.3f});
  Finger(SDL_FINGERDOWN, 3, {0.9f, 0.3f});
  s.engine.StepFrames(1);
  EXPECT_EQ(s.Move(), (engine::Vec2{0, 0}));
  EXPECT_FALSE(engine::Input::Player(0).GetButton("Fire"));
  overlay->SetActive(false);
  s.engine.StepFrames(1);
  EXPECT_TRUE(s.controls->shown()) << "back once the overlay has gone";
}

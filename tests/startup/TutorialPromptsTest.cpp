// The tutorial flown by key events from its start to its gate, at a 16:9 and a 20:9
// window: each prompt shows as the player reaches its stretch, one at a time, and
// sits where it covers neither the player nor the HUD; the gate says "well done"
// in the player's language before the main menu loads.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneSearch.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/character/PlayerHealth.h"
#include "game/session/GameHandler.h"

using engine::CanvasRect;
using engine::GameObject;
using TavrelGames::Aerowisp::Data::GameHandler;

namespace {

// Flies the tutorial with synthetic key events and checks on each frame what the canvas shows.
// KeyPilot turns the player's position into key presses, while the fixture's helpers walk the
// object tree for prompts, HUD widgets and texts and give their canvas rectangles, which Overlap
// compares. The main test records the prompts in the order they appear and collects faults without
// stopping, then times the gate's words. A second test moves a shielded player close to two edges
// instead of flying the whole way. Both run once for each Window, which sets canvas size and
// language.
struct Window {
  int width, height;
  const char* language;
  const char* wellDone;  // the language table's words at the gate
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter. Without
// it a failure would show the struct's raw bytes.
void PrintTo(const Window& w, std::ostream* out) { *out << w.width << "x" << w.height << " " << w.language; }

// The comparison is strict, so rectangles that merely touch do not overlap: with x 0 and width 10
// against x 10, the smaller right edge is 10 and the larger left edge is 10 as well.
bool Overlap(const CanvasRect& a, const CanvasRect& b) {
  return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

std::string Describe(const CanvasRect& r) {
  return std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + " size " + std::to_string(int(r.w)) + " x " +
         std::to_string(int(r.h));
}

// Visits a parent before its children, and children in their stored order. Prompts relies on this,
// since the order it finds them in is the order they are expected to show in.
void Walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (GameObject* child : o.children()) Walk(*child, visit);
}

// Holds the keys a player would: right, up or down towards a height that clears the
// tutorial's low wall and then the crate gap, and the fire key all the way.
class KeyPilot {
 public:
  // Releases what is still held, or the keys would stay down in the game for whoever steers next.
  ~KeyPilot() {
    // Uses Send and not Hold, because Hold erases from `held_` and would invalidate this loop.
    for (SDL_Scancode key : held_) Send(key, false);
  }
  void Steer(const GameObject& player, float clock) {
    const engine::Vec3 at = player.transform().position();
    float height = at.x < 26 ? 12.5f : 6.0f;
    // Between the crates the target changes every second of the clock: at 30.4 the remainder is
    // 0.4 and the height 5.4, at 31.4 it is 1.4 and the height 6.5.
    if (at.x > 55 && at.x < 70) height = std::fmod(clock, 2.0f) < 1.0f ? 5.4f : 6.5f;
    Hold(SDL_SCANCODE_RIGHT, true);
    Hold(SDL_SCANCODE_SPACE, true);
    // The band of 0.3 to each side keeps the keys from flickering. For a height of 6, up is held
    // below 5.7, down above 6.3, and neither in between.
    Hold(SDL_SCANCODE_UP, at.y < height - 0.3f);
    Hold(SDL_SCANCODE_DOWN, at.y > height + 0.3f);
  }

 private:
  static void Send(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    engine::EventPump::Deliver(e);
  }
  // Sends an event only when the state changes, as `held_` remembers it, so a key held for many
  // frames gives one key-down and later one key-up.
  void Hold(SDL_Scancode key, bool down) {
    const bool held = std::find(held_.begin(), held_.end(), key) != held_.end();
    if (down == held) return;
    Send(key, down);
    if (down)
      held_.push_back(key);
    else
      held_.erase(std::find(held_.begin(), held_.end(), key));
  }
  std::vector<SDL_Scancode> held_;
};

class TutorialPromptsTest : public ::testing::TestWithParam<Window> {
 protected:
  // The data folder is emptied before the engine is made, so no earlier savegame plays a part.
  // Types and modules are in place before the scene starts, and the window's size and language go
  // in through the command line settings.
  TutorialPromptsTest() {
    const auto data = aw_test::ProcessTempFolder("aw-tutorial-prompts");
    std::filesystem::remove_all(data);
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{
        .fixedFrameSeconds = 1.0f / 30, .seed = 5, .dataFolder = data, .resourceFolder = AW_ASSET_DIR,
        .logToFile = false});
    aerowisp::CommandLine host;
    host.headless = true;
    host.render = false;
    host.width = GetParam().width;
    host.height = GetParam().height;
    host.language = GetParam().language;
    aerowisp::RegisterAppTypes();
    aerowisp::InstallModules(*engine_, host);
    aerowisp::StartScene(*engine_, "Tutorial");
  }

  // Hidden prompts are included, as nothing here asks whether they are active. The test can
  // therefore collect them all before the first one shows.
  std::vector<GameObject*> Prompts() const {
    std::vector<GameObject*> found;
    for (GameObject* root : engine_->world().RootObjects())
      Walk(*root, [&](GameObject& o) {
        if (o.name().starts_with("Prompt ") && o.GetComponent<engine::UiRect>()) found.push_back(&o);
      });
    return found;
  }

  // The HUD's widgets that draw (the level interface's bars, numbers and pause button).
  std::vector<std::pair<std::string, CanvasRect>> Hud() const {
    std::vector<std::pair<std::string, CanvasRect>> found;
    const auto* render = engine::RenderModule::Current();
    const float w = static_cast<float>(render->canvasWidth()), h = static_cast<float>(render->canvasHeight());
    for (GameObject* root : engine_->world().RootObjects()) {
      if (root->name() != "LevelUi") continue;
      Walk(*root, [&](GameObject& o) {
        // Returning skips just this object. Walk still goes on to its children, and each of them
        // is tested by itself.
        if (!o.activeInHierarchy()) return;
        auto* widget = o.GetComponent<engine::UiRect>();
        if (!widget || &o == root || !widget->isActiveAndEnabled()) return;
        const CanvasRect r = widget->Rect();
        if (r.w >= w - 1 && r.h >= h - 1) return;  // the screen-edge flash and menu backdrops
        const bool draws = dynamic_cast<engine::UiImage*>(widget) || dynamic_cast<engine::UiButton*>(widget) ||
                           (dynamic_cast<engine::UiText*>(widget) && !static_cast<engine::UiText*>(widget)->text.empty());
        if (draws) found.emplace_back(o.name(), r);
      });
    }
    return found;
  }

  // The player's picture on the canvas.
  static CanvasRect PlayerOnScreen() {
    // The player must exist, since the pointer is used unchecked. The main loop tests for it on
    // each frame before it calls this.
    const GameObject* player = GameHandler::PlayerObject.get();
    const auto* sprite = player->GetComponent<engine::SpriteRenderer>();
    const engine::Sprite& s = *sprite->sprite.asset;
    const engine::Vec2 at = player->transform().position().xy();
    const engine::Vec2 size = s.sizeUnits();
    // The position marks the pivot, so the lower corner lies a pivot's share of the size before
    // it: at x 10 with width 2 and pivot 0.5 it is 9.
    const engine::Vec2 low = at - engine::Vec2{size.x * s.pivot.x, size.y * s.pivot.y};
    const auto* render = engine::RenderModule::Current();
    const engine::Vec2 a = render->WorldToCanvas(low), b = render->WorldToCanvas(low + size);
    // Taking the smaller coordinate and the absolute difference gives a proper rectangle even if
    // the canvas counts y the other way from the world.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }

  bool OnCanvas(const CanvasRect& r) const {
    const auto* render = engine::RenderModule::Current();
    return Overlap(r, {0, 0, static_cast<float>(render->canvasWidth()), static_cast<float>(render->canvasHeight())});
  }

  // A text on screen that reads `words`.
  bool Shows(const std::string& words) const {
    bool seen = false;
    for (GameObject* root : engine_->world().RootObjects())
      Walk(*root, [&](GameObject& o) {
        auto* text = o.GetComponent<engine::UiText>();
        // Walk cannot be stopped early, so `seen` keeps the first hit and spares the remaining
        // objects the test.
        seen = seen || (text && o.activeInHierarchy() && text->text == words && OnCanvas(text->Rect()));
      });
    return seen;
  }

  std::string Scene() const { return engine_->scenes().currentScene().name; }

  std::unique_ptr<engine::Engine> engine_;
};

TEST_P(TutorialPromptsTest, PromptsShowOneAtATimeClearOfPlayerAndHudAndTheGateSaysWellDone) {
  const std::vector<GameObject*> all = Prompts();
  ASSERT_GE(all.size(), 5u) << "the tutorial's prompts";
  std::vector<std::string> allNames;
  for (GameObject* p : all) allNames.push_back(p->name());

  KeyPilot pilot;
  std::vector<std::string> shownInTurn;
  std::vector<std::string> faulted;  // each kind of fault reported once per prompt
  // A fault usually lasts for many frames. ADD_FAILURE does not end the test, so the flight goes
  // on and one run can report several different faults.
  auto reportOnce = [&](const std::string& fault, const std::string& what) {
    if (std::find(faulted.begin(), faulted.end(), fault) != faulted.end()) return;
    faulted.push_back(fault);
    ADD_FAILURE() << what;
  };
  double wellDoneAt = -1;
  float furthest = 0;  // the player's x
  const double start = engine::Time::TimeSinceStart();
  // The limit is in simulated time, so a player stuck at a wall ends the loop and the checks below
  // report how far it came.
  while (Scene() == "Tutorial" && engine::Time::TimeSinceStart() - start < 150) {
    if (const GameObject* player = GameHandler::PlayerObject.get())
      pilot.Steer(*player, static_cast<float>(engine::Time::TimeSinceStart() - start));
    engine_->StepFrames(1);
    // The step may have changed the scene. The pointers in `all` belong to the tutorial's objects
    // and must not be followed after that.
    if (Scene() != "Tutorial") break;
    if (Shows(GetParam().wellDone)) {
      wellDoneAt = engine::Time::TimeSinceStart();
      break;
    }
    // The player can be gone after a step, and the picture and position below need it.
    if (!GameHandler::PlayerObject) continue;

    std::vector<GameObject*> shown;
    for (GameObject* p : all)
      if (p->activeInHierarchy() && OnCanvas(p->GetComponent<engine::UiRect>()->Rect())) shown.push_back(p);
    if (shown.size() > 1)
      reportOnce("several", std::to_string(shown.size()) + " prompts on screen at once, among them " + shown[0]->name() +
                 " and " + shown[1]->name());
    const CanvasRect player = PlayerOnScreen();
    furthest = std::max(furthest, GameHandler::PlayerObject->transform().position().x);
    for (GameObject* p : shown) {
      // Consecutive frames with the same prompt make one entry. A prompt that comes back after
      // another one is entered again, and the comparison with `allNames` then fails.
      if (shownInTurn.empty() || shownInTurn.back() != p->name()) shownInTurn.push_back(p->name());
      const CanvasRect r = p->GetComponent<engine::UiRect>()->Rect();
      if (Overlap(r, player))
        reportOnce(p->name() + " player", p->name() + " at " + Describe(r) + " covers the player at " + Describe(player));
      for (const auto& [name, hud] : Hud())
        if (Overlap(r, hud)) reportOnce(p->name() + name, p->name() + " at " + Describe(r) + " covers the HUD's " + name);
    }
  }
  EXPECT_EQ(shownInTurn, allNames) << "each prompt in turn, as the player reaches it";
  EXPECT_GT(furthest, 120) << "the pilot flew to the gate";
  // The time starts at -1, so a negative value means that the words were never seen.
  ASSERT_GE(wellDoneAt, 0) << "the gate shows \"" << GetParam().wellDone << "\"";
  EXPECT_EQ(Scene(), "Tutorial") << "the words stay a moment before the menu";
  ASSERT_TRUE(aw_test::StepUntil(*engine_, [&] { return Scene() == "MainMenu"; }));
  EXPECT_GE(engine::Time::TimeSinceStart() - wellDoneAt, 1.0) << "long enough to read";
  EXPECT_LE(engine::Time::TimeSinceStart() - wellDoneAt, 4.0) << "short";
}

// The shield (a pick-up) moves the player to the default layer, which meets nothing else
// on it; the next stretch still shows its prompt and the gate still ends the tutorial.
TEST_P(TutorialPromptsTest, AShieldedPlayerStillReachesTheNextPromptAndTheGate) {
  GameObject* player = GameHandler::PlayerObject.get();
  ASSERT_NE(player, nullptr);
  const std::vector<GameObject*> prompts = Prompts();
  ASSERT_GE(prompts.size(), 2u);
  engine_->StepFrames(3);
  ASSERT_TRUE(prompts[0]->activeInHierarchy());
  const int playerLayer = player->layer();
  player->GetComponent<TavrelGames::Aerowisp::Character::PlayerHealth>()->ActivateInvincibility(30);
  engine_->StepFrames(1);
  ASSERT_NE(player->layer(), playerLayer) << "shielded";
  auto flyTo = [&](float x, float y) {
    player->transform().SetPosition(engine::Vec2{x, y});
    engine_->StepFrames(1);
    KeyPilot pilot;  // a little way on by keys, across the next edge
    // Twenty frames of 1/30 second are about two thirds of a second of flight.
    for (int frame = 0; frame < 20; ++frame) {
      // The clock matters only for x between 55 and 70, and both places flown to lie outside that,
      // so 0 will do.
      pilot.Steer(*player, 0);
      engine_->StepFrames(1);
    }
  };
  // The y given is the pilot's own target for this x, so it starts level and just flies on to the
  // right.
  flyTo(24.6f, 12.5f);  // just short of the second stretch
  EXPECT_NE(player->layer(), playerLayer) << "still shielded";
  EXPECT_TRUE(prompts[1]->activeInHierarchy()) << prompts[1]->name();
  EXPECT_FALSE(prompts[0]->activeInHierarchy()) << prompts[0]->name();
  flyTo(132.5f, 6);  // just short of the gate
  EXPECT_TRUE(Shows(GetParam().wellDone));
  EXPECT_TRUE(aw_test::StepUntil(*engine_, [&] { return Scene() == "MainMenu"; }));
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialPromptsTest,
                         ::testing::Values(Window{1280, 720, "english", "Well done!"},
                                           Window{2400, 1080, "german", "Gut gemacht!"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, which gives for example 1280x720_english.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                  info.param.language;
                         });

}  // namespace

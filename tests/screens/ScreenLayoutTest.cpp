// Every screen of the game drawn at a 16:9, a 20:9, a 4:3 and a tall window, checked
// the way a player holding a phone would look at it: nothing leaves the screen or
// crowds its edges, nothing covers anything else, text fits its place and is large
// enough to read, and buttons are large enough to touch and apart enough to miss.
// A dimming backdrop covers the whole picture evenly, the menus spread over the
// width, and the camera shows nothing outside the map.
//
// What counts: every widget that draws (an image, a non-empty text, a button, a
// slider, an input field) in a display layer that is not tied to a world position.
// Meant to overlap, and so not a fault: a widget and what lies inside it in the
// hierarchy (a caption on its button, the rows of a panel), a picture that fills
// its parent exactly (the parent's background, so the parent's other children lie
// inside it), a bar's fill on its frame, and whatever a full-screen backdrop drawn later hides (a modal panel
// covers the menu behind it). A text counts by the block its letters take.
//
// Both language tables are checked. Set AW_SCREENS_DIR to a folder to keep a
// picture of every screen at every size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include <SDL.h>

#include "SceneSearch.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/camera/FollowCamera.h"
#include "engine/input/EventPump.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/DisplayLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/character/RectTransformBar.h"
#include "game/overlays/UiHandler.h"
#include "game/session/GameHandler.h"
#include "game/session/MultiplierHandler.h"
#include "game/ui/info/InfoCanvasHandler.h"

using engine::CanvasRect;
using engine::GameObject;
using engine::UiRect;
using TavrelGames::Aerowisp::Data::GameHandler;

namespace {

struct ScreenSize {
  int width, height;
  const char* name;
};

constexpr float kDesignHeight = 720;
constexpr float kTouchTarget = 0.09f * kDesignHeight;  // at 720p, in canvas pixels
constexpr float kButtonGap = 8;
constexpr int kBodyText = 24;
constexpr float kLabelPadding = 8;  // a caption keeps this far from its button's sides
constexpr int kHudNumber = 32;
constexpr float kMenuGap = 48;  // the widest empty column a menu may leave, canvas pixels

struct Drawn {
  UiRect* widget;
  CanvasRect rect;  // for a text: the block its letters take
  std::string name;
};

std::string PathOf(const GameObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The object a widget belongs to: its parent for a picture that fills the parent exactly.
const GameObject& Owner(const UiRect& widget) {
  const GameObject* up = widget.gameObject().parent();
  const UiRect* parent = up ? up->GetComponent<UiRect>() : nullptr;
  if (!parent || !dynamic_cast<const engine::UiImage*>(&widget)) return widget.gameObject();
  const CanvasRect a = widget.Rect(), b = parent->Rect();
  const bool same = std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.w - b.w) < 0.5f &&
                    std::abs(a.h - b.h) < 0.5f;
  return same ? *up : widget.gameObject();
}

bool IsAncestor(const GameObject& maybe, const GameObject& of) {
  for (const GameObject* up = of.parent(); up; up = up->parent())
    if (up == &maybe) return true;
  return false;
}

float OverlapArea(const CanvasRect& a, const CanvasRect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

CanvasRect Grown(const CanvasRect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

bool IsBarOnItsFrame(const UiRect& a, const UiRect& b) {
  using TavrelGames::UI::RectTransformBar;
  auto* barA = a.gameObject().GetComponent<RectTransformBar>();
  auto* barB = b.gameObject().GetComponent<RectTransformBar>();
  return barA && barB && (barA->frame.get() == barB || barB->frame.get() == barA);
}

CanvasRect LetterBlock(const engine::UiText& text, const CanvasRect& r) {
  const float w = static_cast<float>(text.texture().width()), h = static_cast<float>(text.texture().height());
  float x = r.x;
  if (text.alignment == engine::TextAlignment::Center) x = r.x + (r.w - w) / 2;
  if (text.alignment == engine::TextAlignment::Right) x = r.x + r.w - w;
  return {x, r.y + (r.h - h) / 2, w, h};
}

// A picture stretched over the whole screen (a dimming backdrop) keeps its colour up to
// the edges: filtered, it would blend with its neighbours in the sprite sheet and fade
// out towards the sides of a wide window.
void CheckBackdropsEven(float canvasW, float canvasH) {
  auto* render = engine::RenderModule::Current();
  for (engine::DisplayLayer* layer : engine::DisplayLayer::Sorted())
    for (UiRect* widget : layer->Widgets()) {
      auto* image = dynamic_cast<engine::UiImage*>(widget);
      const CanvasRect r = widget->Rect();
      if (!image || !image->sprite.asset || r.w < canvasW - 0.5f || r.h < canvasH - 0.5f) continue;
      SDL_Texture* texture = image->sprite.asset->image->Texture(render->sdlRenderer());
      if (!texture) continue;
      SDL_ScaleMode mode = SDL_ScaleModeLinear;
      ASSERT_EQ(SDL_GetTextureScaleMode(texture, &mode), 0);
      EXPECT_EQ(mode, SDL_ScaleModeNearest) << PathOf(widget->gameObject())
                                            << " is filtered and fades out towards the edges of the screen";
    }
}

// The widgets a player sees, in drawing order; what a backdrop covers is dropped.
std::vector<Drawn> VisibleWidgets(float canvasW, float canvasH) {
  std::vector<Drawn> seen;
  for (engine::DisplayLayer* layer : engine::DisplayLayer::Sorted()) {
    if (layer->followsWorldPosition) continue;
    for (UiRect* widget : layer->Widgets()) {
      const CanvasRect r = widget->Rect();
      const bool fullScreen = r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= canvasW - 0.5f && r.y + r.h >= canvasH - 0.5f;
      if (auto* image = dynamic_cast<engine::UiImage*>(widget)) {
        if (fullScreen) {
          if (image->color.a >= 0.5f || image->raycastTarget) seen.clear();
          continue;
        }
        if (image->color.a > 0.05f) seen.push_back({widget, r, PathOf(widget->gameObject())});
      } else if (auto* text = dynamic_cast<engine::UiText*>(widget)) {
        if (!text->text.empty() && text->color.a > 0.05f)
          seen.push_back({widget, LetterBlock(*text, r), PathOf(widget->gameObject())});
      } else if (dynamic_cast<engine::UiButton*>(widget) || dynamic_cast<engine::UiSlider*>(widget) ||
                 dynamic_cast<engine::UiInputField*>(widget)) {
        if (!fullScreen) seen.push_back({widget, r, PathOf(widget->gameObject())});
      }
    }
  }
  return seen;
}

void CheckLayout(float canvasW, float canvasH) {
  const std::vector<Drawn> seen = VisibleWidgets(canvasW, canvasH);
  ASSERT_FALSE(seen.empty()) << "nothing is drawn";
  const float margin = 0.03f * std::min(canvasW, canvasH) - 0.5f;
  for (const Drawn& d : seen) {
    const CanvasRect& r = d.rect;
    EXPECT_TRUE(r.x >= margin && r.y >= margin && r.x + r.w <= canvasW - margin && r.y + r.h <= canvasH - margin)
        << d.name << " at " << r.x << ", " << r.y << " size " << r.w << " x " << r.h
        << " leaves the screen or its safe margin of " << margin;
    if (auto* text = dynamic_cast<engine::UiText*>(d.widget)) {
      const CanvasRect place = text->Rect();
      EXPECT_GE(text->fontSize, kBodyText) << d.name << ": \"" << text->text << "\" is too small to read";
      EXPECT_LE(r.w, place.w + 1) << d.name << ": \"" << text->text << "\" is cut off at the sides";
      if (text->wordWrap) {
        EXPECT_LE(r.h, place.h + 0.35f * text->fontSize) << d.name << ": \"" << text->text << "\" runs out below";
      }
    }
    if (auto* button = dynamic_cast<engine::UiButton*>(d.widget)) {
      EXPECT_GE(std::min(r.w, r.h), kTouchTarget) << d.name << " is too small to touch";
      if (!button->label.empty()) {
        EXPECT_GE(button->fontSize, kBodyText) << d.name << "'s label is too small to read";
        EXPECT_LE(button->labelTexture().width(), r.w - 2 * kLabelPadding)
            << d.name << ": \"" << button->label << "\" runs past its button";
      }
    }
  }
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) {
      const Drawn &a = seen[i], &b = seen[j];
      const GameObject &oa = Owner(*a.widget), &ob = Owner(*b.widget);
      if (&oa == &ob || IsAncestor(oa, ob) || IsAncestor(ob, oa) || IsBarOnItsFrame(*a.widget, *b.widget)) continue;
      EXPECT_LE(OverlapArea(a.rect, b.rect), 1.0f) << a.name << " and " << b.name << " overlap";
      if (dynamic_cast<engine::UiButton*>(a.widget) && dynamic_cast<engine::UiButton*>(b.widget)) {
        EXPECT_LE(OverlapArea(Grown(a.rect, kButtonGap / 2), Grown(b.rect, kButtonGap / 2)), 0.0f)
            << a.name << " and " << b.name << " are closer than " << kButtonGap << " px";
      }
    }
}

// A menu spreads over the width: no column of the screen between its outermost widgets is left empty.
void CheckUsesTheWidth(float canvasW, float canvasH) {
  std::vector<std::pair<float, float>> spans;
  for (const Drawn& d : VisibleWidgets(canvasW, canvasH)) spans.emplace_back(d.rect.x, d.rect.x + d.rect.w);
  ASSERT_FALSE(spans.empty());
  std::sort(spans.begin(), spans.end());
  float reach = spans.front().second;
  for (const auto& [left, right] : spans) {
    EXPECT_LE(left - reach, kMenuGap) << "nothing is drawn from x " << reach << " to " << left;
    reach = std::max(reach, right);
  }
}

// What the camera shows lies inside the map; a map narrower or lower than the view sits in its middle.
// With the player at the map's left (`end` -1) or right (+1) end, the view reaches that edge.
void CheckViewInsideMap(const engine::FollowCamera& camera, int end) {
  auto* render = engine::RenderModule::Current();
  const engine::CameraView view = render->view();
  const engine::Vec2 half{render->canvasWidth() / view.pixelsPerUnit / 2, render->canvasHeight() / view.pixelsPerUnit / 2};
  const float centre[] = {view.center.x, view.center.y}, halves[] = {half.x, half.y};
  const float lows[] = {camera.boundsMin.x, camera.boundsMin.y}, highs[] = {camera.boundsMax.x, camera.boundsMax.y};
  for (int axis = 0; axis < 2; ++axis) {
    SCOPED_TRACE(axis == 0 ? "across" : "up and down");
    if (highs[axis] - lows[axis] < 2 * halves[axis]) {
      EXPECT_NEAR(centre[axis], (lows[axis] + highs[axis]) / 2, 0.01f) << "a map smaller than the view is centred";
    } else {
      EXPECT_GE(centre[axis] - halves[axis], lows[axis] - 0.01f) << "the view shows beyond the map's low edge";
      EXPECT_LE(centre[axis] + halves[axis], highs[axis] + 0.01f) << "the view shows beyond the map's high edge";
      if (axis == 0) {
        EXPECT_NEAR(centre[0] + end * halves[0], end < 0 ? lows[0] : highs[0], 0.01f)
            << "the view stops short of the map's edge";
      }
    }
  }
}

void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.name; }

using Window = std::tuple<ScreenSize, const char*>;  // size and language

class ScreenLayoutTest : public ::testing::TestWithParam<Window> {
 protected:
  static void SetUpTestSuite() {
    engine::RegisterRenderAssetLoaders();
    aerowisp::RegisterAppTypes();
  }

  // A fresh game at the window size, in `scene`, after a few frames.
  void Open(const std::string& scene, bool showFps = false,
            TavrelGames::Aerowisp::UI::LevelMode mode = TavrelGames::Aerowisp::UI::LevelMode::Arena) {
    const auto data = aw_test::ProcessTempFolder("aw_screen_layout_tests");
    std::filesystem::remove_all(data);
    engine_.reset();  // one game at a time
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{
        .fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false});
    aerowisp::CommandLine host;
    host.headless = true;
    host.width = Size().width;
    host.height = Size().height;
    host.language = std::get<1>(GetParam());
    host.showFps = showFps;
    aerowisp::InstallModules(*engine_, host);
    GameHandler::SetLevelMode(mode);
    engine_->scenes().LoadSceneNow(scene);
    engine_->StepFrames(3);
  }

  GameObject& Find(const std::string& name) {
    for (GameObject* root : engine_->world().RootObjects())
      if (GameObject* found = aw_test::FindInHierarchy(*root, name, true)) return *found;
    throw std::runtime_error("no active object \"" + name + "\"");
  }

  void Click(const std::string& name) {
    auto* button = Find(name).GetComponent<engine::UiButton>();
    ASSERT_NE(button, nullptr) << name;
    button->Click();
    engine_->StepFrames(2);
  }

  // Draws the screen as it is now and checks it; a menu also for its use of the width.
  void Check(const std::string& screen, bool menu = false) {
    SCOPED_TRACE(screen + " at " + Size().name + " in " + std::get<1>(GetParam()));
    engine_->StepFrames(1);
    auto* render = engine::RenderModule::Current();
    ASSERT_NE(render, nullptr);
    if (const char* folder = std::getenv("AW_SCREENS_DIR"))
      render->SaveScreenshot((std::filesystem::path(folder) /
                              (screen + "-" + Size().name + "-" + std::get<1>(GetParam()) + ".png")).string());
    CheckLayout(static_cast<float>(render->canvasWidth()), static_cast<float>(render->canvasHeight()));
    CheckBackdropsEven(static_cast<float>(render->canvasWidth()), static_cast<float>(render->canvasHeight()));
    if (menu) CheckUsesTheWidth(static_cast<float>(render->canvasWidth()), static_cast<float>(render->canvasHeight()));
  }

  static bool FillsTheWindow() {
    const auto* render = engine::RenderModule::Current();
    const engine::Vec2 window = render->OutputSize();
    return std::abs(window.x / window.y - float(render->canvasWidth()) / render->canvasHeight()) < 0.01f;
  }

  // A short touch on the right half of the screen (a shot), as a phone's player gives.
  void TapTheRightHalf() {
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = 1;
      e.tfinger.x = 0.8f;
      e.tfinger.y = 0.5f;
      engine::EventPump::Deliver(e);
      engine_->StepFrames(1);
    }
    engine_->StepFrames(2);
  }

  // The player put at `x` (world units), and the camera there with it as after a respawn.
  void PlayerTo(engine::FollowCamera& camera, float x) {
    GameObject* player = GameHandler::PlayerObject.get();
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition(engine::Vec2{x, player->transform().position().y});
    camera.SnapToTarget();
    engine_->StepFrames(2);
  }

  const ScreenSize& Size() const { return std::get<0>(GetParam()); }

  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_P(ScreenLayoutTest, StartSceneAndItsPanels) {
  Open("Start");
  Check("start");
  Click("Choose Name Button");
  Check("name-panel");
  Open("Start");
  Click("Restore Savegame Button");
  Check("code-panel");
}

TEST_P(ScreenLayoutTest, MainMenuPagesAndPopUps) {
  Open("MainMenu");
  Check("main-menu", true);
  Click("Next Page");
  Check("level-page-2", true);
  const std::pair<const char*, const char*> popUps[] = {
      {"Level 1", "level-popup-play"}, {"Level 2", "level-popup-unlock"}, {"Level 4", "level-popup-locked"}};
  for (auto [level, screen] : popUps) {
    Open("MainMenu");
    Click(level);
    Check(screen);
  }
}

TEST_P(ScreenLayoutTest, MainMenuShopSettingsAndInfoPanel) {
  Open("MainMenu");
  Click("Upgrades Button");
  Check("shop");
  Open("MainMenu");
  Click("Settings Button");
  Check("settings");
  Open("MainMenu");
  TavrelGames::UI::InfoCanvasHandler::ShowInfoPanelForNetworkError(nullptr);
  Check("info-panel");
  Open("ShopPreview");  // the slider shop, on its own scene
  Click("ShopButton");
  Check("shop-sliders");
}

// The HUD at its fullest: long numbers, the multiplier, both bars at their widest,
// unlimited shooting on and the frame-time display shown.
TEST_P(ScreenLayoutTest, LevelHudPauseAndGameOver) {
  Open("1", true);
  GameHandler::AddScore(98765432);
  GameHandler::AddCoin(123456);
  MultiplierHandler::SetMultiplier(99);
  for (const char* bar : {"HealthBarBackground", "HealthBar", "OverheatBarBackground", "OverheatBar"})
    Find(bar).GetComponent<TavrelGames::UI::RectTransformBar>()->SetWidth(10000);
  for (GameObject* root : engine_->world().RootObjects())
    if (GameObject* icon = aw_test::FindInHierarchy(*root, "UnlimitedShootingIcon")) icon->SetActive(true);
  engine_->StepFrames(1);
  for (const char* number : {"ScoreText", "CoinCounter", "MultiplierText"})
    EXPECT_GE(Find(number).GetComponent<engine::UiText>()->fontSize, kHudNumber) << number;
  Check("level-hud");
  Click("PauseButton");
  Check("pause");
  Open("1");
  GameHandler::AddScore(4321);  // a first score is a new best, and the screen says so
  TavrelGames::UI::UiHandler::EnableGameOverUi();
  Check("game-over");
}

// A boss level in Normal mode as its first round begins: the round's banner and the
// boss's name and bar over the HUD at its fullest.
TEST_P(ScreenLayoutTest, LevelHudWithTheBossAndTheRoundBanner) {
  Open("7", false, TavrelGames::Aerowisp::UI::LevelMode::Normal);
  GameHandler::AddScore(98765432);
  MultiplierHandler::SetMultiplier(99);
  for (const char* bar : {"HealthBarBackground", "HealthBar", "OverheatBarBackground", "OverheatBar"})
    Find(bar).GetComponent<TavrelGames::UI::RectTransformBar>()->SetWidth(10000);
  engine_->StepFrames(20);
  Find("BossBar");
  Find("RoundBanner");
  Check("level-boss");
}

// At both ends of the tutorial and of a level the camera stops at the map's edge, and
// the tutorial's first prompt fits the screen with the HUD.
TEST_P(ScreenLayoutTest, TheCameraKeepsToTheMap) {
  for (const char* scene : {"Tutorial", "1"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    auto cameras = engine_->world().FindComponentsOfType<engine::FollowCamera>();
    ASSERT_EQ(cameras.size(), 1u);
    engine::FollowCamera& camera = *cameras.front();
    PlayerTo(camera, camera.boundsMin.x + 3);
    Check(std::string(scene) == "1" ? "level-start" : "tutorial");
    CheckViewInsideMap(camera, -1);
    // A phone (held across, so never with bars): the drawn stick and fire button show and keep
    // clear of the prompt. (Behind bars the stick's size, a share of the window's height, grows.)
    if (std::string(scene) == "Tutorial" && FillsTheWindow()) {
      TapTheRightHalf();
      Check("tutorial-touch");
    }
    PlayerTo(camera, camera.boundsMax.x - 3);
    CheckViewInsideMap(camera, +1);
    Check(std::string(scene) == "1" ? "level-end" : "tutorial-end");
  }
}

TEST_P(ScreenLayoutTest, WaitingOverlays) {
  Open("Blank");
  TavrelGames::UI::UiHandler::EnableLoadingScreen();
  Check("loading");
  Open("Blank");
  TavrelGames::UI::UiHandler::EnableInternetConnectionUi();
  Check("waiting-for-server");
}

// German texts run longest; English is the other table. The tall window is narrower than
// the game's narrowest picture (4:3), so it shows that picture with bars above and below.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Combine(::testing::Values(ScreenSize{1280, 720, "1280x720"},
                                                              ScreenSize{2400, 1080, "2400x1080"},
                                                              ScreenSize{1024, 768, "1024x768"},
                                                              ScreenSize{1080, 1350, "1080x1350"}),
                                            ::testing::Values("english", "german")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name).replace(4, 1, "_") + "_" +
                                  std::get<1>(info.param);
                         });

// The menus of a running level: the game-over menu on its overlay (result, freeze,
// retry, continue after a rewarded video) and the pause menu of the level interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "SceneSearch.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/ads/AdsModule.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSources.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneData.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiText.h"
#include "game/overlays/UiHandler.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/PauseMenu.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::GameOverMenu;
using TavrelGames::Aerowisp::UI::PauseMenu;
using TavrelGames::UI::UiHandler;
using TavrelGames::UI::UiType;
using engine::ShowResult;
using engine::Time;

namespace {

// Empties the data folder, so each engine begins with a fresh savegame. The fixed frame of 1/30
// second is what the frame counts in these tests are based on: 30 steps make one second.
engine::EngineConfig Config() {
  const auto data = aw_test::ProcessTempFolder("aw_level_menu_tests");
  std::filesystem::remove_all(data);
  return {.fixedFrameSeconds = 1.0f / 30, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}


struct LevelMenusTest : ::testing::Test {
  static void SetUpTestSuite() {
    engine::RegisterRenderAssetLoaders();
    aerowisp::RegisterAppTypes();
  }

  LevelMenusTest() {
    // The engine takes ownership of the service. The raw pointer is taken before the move and
    // stays usable as long as the engine lives, which lets a test decide how a video ends.
    auto service = std::make_unique<engine::ScriptedAdService>();
    ads = service.get();
    engine.AddModule<engine::AdsModule>(std::move(service));
    audio = &engine.AddModule<engine::AudioModule>();
    // The scene is loaded before the player is made, as a later load would take the player away
    // with the old scene.
    engine.scenes().LoadSceneNow("Blank");
    player = engine.world().CreateObject("Player");
    GameHandler::PlayerObject = player;
  }

  // Plays for `seconds`, then dies the way the player's health does.
  void PlayAndDie(int64_t points, int32_t coins, float seconds) {
    // The order follows a real death: the figures and the played time come first, then the counter
    // stops, and the overlay opens last, because opening it writes the result and freezes time. At
    // 30 frames a second, 2.0 seconds are 60 steps, shown as "2.00".
    GameHandler::AddScore(points);
    GameHandler::AddCoin(coins);
    engine.StepFrames(static_cast<int>(seconds * 30));
    GameHandler::StopTimeCounter();
    player->SetActive(false);
    UiHandler::EnableGameOverUi();
  }

  engine::GameObject& GameOverUi() {
    // The index operator adds an empty entry when no overlay was made. Its handle then gives null,
    // and the exception ends the test with a message instead of a crash on the null pointer.
    engine::GameObject* overlay = UiHandler::Instance()->uis[UiType::GameOver].get();
    if (!overlay) throw std::runtime_error("no game-over overlay");
    return *overlay;
  }
  std::string Shown(const char* child) { return aw_test::FindInHierarchy(GameOverUi(), child)->GetComponent<engine::UiText>()->text; }
  // Presses the button directly, without input or a hit test, so it needs no UI module and also
  // works on a button that something else covers.
  void Click(engine::GameObject& root, const char* button) {
    aw_test::FindInHierarchy(root, button)->GetComponent<engine::UiButton>()->Click();
  }

  engine::Engine engine{Config()};
  engine::ScriptedAdService* ads = nullptr;
  engine::AudioModule* audio = nullptr;
  // A handle and not a plain pointer: it becomes empty when the player is destroyed, and the retry
  // test waits for that.
  engine::Ref<engine::GameObject> player;
};

}  // namespace

TEST_F(LevelMenusTest, GameOverShowsTheResultOverAFrozenLevelAndAWatchedVideoContinues) {
  ads->ready = true;
  engine.StepFrames(1);
  PlayAndDie(120, 3, 2.0f);

  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(Shown("ScoreValue"), "120");
  EXPECT_EQ(Shown("TimeValue"), "2.00");
  EXPECT_EQ(Shown("CoinsValue"), "3");
  const float counterAtDeath = GameHandler::Instance()->timeCounter;
  // Three seconds' worth of frames. With the time scale at 0 they must add nothing to the played
  // time.
  engine.StepFrames(90);
  EXPECT_EQ(GameHandler::Instance()->timeCounter, counterAtDeath) << "frozen under the overlay";

  Click(GameOverUi(), "ContinueButton");
  engine.StepFrames(2);
  ASSERT_TRUE(ads->showing());
  // The result is acted on in the next frame: the player is active again, the overlay hides and
  // time runs.
  ads->Complete(ShowResult::Finished);
  engine.StepFrames(1);
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FALSE(GameOverUi().activeSelf());
  EXPECT_EQ(Time::TimeScale(), 1);

  // A second death in the same level shows the menu again with the new figures.
  PlayAndDie(30, 0, 1.0f);
  EXPECT_TRUE(GameOverUi().activeSelf());
  EXPECT_EQ(Time::TimeScale(), 0);
  // Continuing keeps the session, so the 30 points add to the earlier 120.
  EXPECT_EQ(Shown("ScoreValue"), "150");
  EXPECT_EQ(Shown("TimeValue"), "3.03");  // resumed from 2.00, one frame after the video and one second
}

TEST_F(LevelMenusTest, AVideoThatIsNotWatchedToTheEndLeavesTheLevelFrozen) {
  ads->ready = true;
  // The second round begins in the state the first one left, with the overlay open and time at 0.
  // It also shows that a failed video does not use up the chance to ask for another.
  for (ShowResult result : {ShowResult::Failed, ShowResult::Skipped}) {
    PlayAndDie(10, 0, 0.5f);
    Click(GameOverUi(), "ContinueButton");
    engine.StepFrames(2);
    ASSERT_TRUE(ads->showing()) << engine::ShowResultName(result);
    ads->Complete(result);
    engine.StepFrames(2);
    EXPECT_TRUE(GameOverUi().activeSelf()) << engine::ShowResultName(result);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0);
  }
}

TEST_F(LevelMenusTest, ClosingTheGameOverMenuNeverLeavesTheLevelFrozen) {
  // Each pair holds the time scale before opening and after closing. A game at 0.5 goes to 0 and
  // back to 0.5. One already at 0 comes back at 1, since returning to 0 would leave the level
  // standing still with no menu to end it.
  const std::pair<float, float> cases[] = {{1, 1}, {0.5f, 0.5f}, {0, 1}};
  for (auto [before, after] : cases) {
    // A bare menu without result widgets opens without writing them.
    engine::GameObject* panel = engine.world().CreateObject("BareGameOver");
    panel->SetActive(false);
    auto* menu = panel->AddComponent<GameOverMenu>();
    menu->myPanel = panel;
    Time::SetTimeScale(before);
    menu->Open();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(Time::ChosenTimeScale(), before) << "the menu holds the time, it does not overwrite the game's choice";
    menu->Close();
    EXPECT_EQ(Time::TimeScale(), after) << "opened at " << before;
  }
}

TEST_F(LevelMenusTest, RetrySavesTheResultAndReloadsTheLevel) {
  // Read before the round, so the check below is about the difference. Two presses must add the 6
  // coins once, not 12.
  const int32_t coinsBefore = SavegameHandler::GetCoins();
  PlayAndDie(40, 6, 0.5f);
  Click(GameOverUi(), "RetryButton");
  Click(GameOverUi(), "RetryButton");  // a second press before the reload changes nothing
  // The reload takes a number of frames that is not fixed, so the test steps until the player's
  // handle is empty, which means the old scene is gone.
  ASSERT_TRUE(aw_test::StepUntil(engine, [&] { return !player; })) << "the level reloads";

  EXPECT_EQ(SavegameHandler::GetCoins(), coinsBefore + 6);
  EXPECT_EQ(GameHandler::GetScore(), 0) << "the reloaded level starts a new session";
  EXPECT_EQ(Time::TimeScale(), 1) << "the frozen menu went with its scene";
}

TEST_F(LevelMenusTest, ThePauseButtonFreezesTimeAndSoundUntilResumed) {
  engine::GameObject* ui = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());
  engine::GameObject* pauseMenu = aw_test::FindInHierarchy(*ui, "PauseMenu");
  ASSERT_FALSE(pauseMenu->activeSelf());

  // The second value matters: a menu that simply set the scale to 1 on resuming would pass the
  // first round and fail at 0.5.
  for (float before : {1.0f, 0.5f}) {
    Time::SetTimeScale(before);
    Click(*ui, "PauseButton");
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(audio->paused());

    Click(*ui, "ResumeButton");
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_EQ(Time::TimeScale(), before) << "exactly the value it found";
    EXPECT_FALSE(audio->paused());
  }
}

TEST_F(LevelMenusTest, ThePauseKeyPausesAndResumesButNotUnderTheGameOverMenu) {
  // With the real devices switched off, the scripted source is the one that provides input, so a
  // key pressed on the machine cannot disturb the test. Unlike the tests that click a button
  // directly, this one goes through the input and UI modules.
  auto& input = engine.AddModule<engine::InputModule>(
      engine::InputSettings{.keyboard = false, .gamepad = false, .touch = false});
  // The null backend lets the test run without a display.
  engine.AddModule<engine::RenderModule>(engine::RenderSettings{.backend = engine::RenderBackend::Null});
  engine.AddModule<engine::UiModule>();
  engine::GameObject* ui = engine::TemplateRef::Load("Prefabs/LevelUi").Instantiate(engine.world());
  engine::GameObject* pauseMenu = aw_test::FindInHierarchy(*ui, "PauseMenu");
  // One frame with the pause key down and one with it up. Without the release the second call
  // would look like the same key still being held, not like a new press.
  auto press = [&] {
    input.scriptedSource()->Set({}, false, true);
    engine.StepFrames(1);
    input.scriptedSource()->Set({}, false, false);
    engine.StepFrames(1);
  };

  press();
  EXPECT_TRUE(pauseMenu->activeSelf());
  EXPECT_EQ(Time::TimeScale(), 0);
  press();
  EXPECT_FALSE(pauseMenu->activeSelf());
  EXPECT_EQ(Time::TimeScale(), 1);

  PlayAndDie(10, 0, 0.5f);
  press();
  EXPECT_FALSE(pauseMenu->activeSelf()) << "the game-over overlay covers the pause button";
}

TEST_F(LevelMenusTest, QuittingFromThePauseMenuShowsTheLoadingScreenAndSavesTheResult) {
  *GameHandler::selectedLevel = 4;
  GameHandler::AddCoin(2);
  // Read after the coins were added: they belong to the session so far, and quitting is what
  // brings the 2 into the savegame.
  const int32_t coinsBefore = SavegameHandler::GetCoins();
  // The list of sent events does not belong to this test's engine, so it is emptied to let the
  // whole list be compared below.
  engine::Analytics::ClearSentEvents();
  engine::GameObject* panel = engine.world().CreateObject("Pause");
  auto* menu = panel->AddComponent<PauseMenu>();
  menu->myPanel = panel;

  // No frame is stepped after this call, so the event, the loading screen and the saved coins must
  // all be in place when it returns, before the scene changes.
  menu->QuitToMainMenu();

  EXPECT_EQ(engine::Analytics::SentEvents(), std::vector<std::string>{"LevelQuit levelName=4"});
  EXPECT_TRUE(UiHandler::Instance()->uis[UiType::LoadingScreen]->activeSelf());
  EXPECT_EQ(SavegameHandler::GetCoins(), coinsBefore + 2);
}

// Level "1" with its real menus while the window loses and regains focus: the
// level never stays frozen once the last menu has closed and the focus is back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "HeadlessGame.h"
#include "StepUntil.h"
#include "SceneSearch.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "game/character/PlayerHealth.h"
#include "game/session/GameHandler.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Data::GameHandler;

namespace {


// Each test starts with level "1" already running: the engine member is built from Config() first,
// and the constructor body then installs the game and opens the scene. Click and Focus only
// deliver input, so a test sees the effect by stepping frames afterwards, mostly through
// LevelMoves.
struct FocusAndMenusTest : ::testing::Test {
  FocusAndMenusTest() {
    aw_test::InstallHeadlessGame(engine);
    aerowisp::StartScene(engine, "1");
  }

  static engine::EngineConfig Config() {
    auto folder = aw_test::ProcessTempFolder("aerowisp-focus-menus");
    // Wiped before the engine is built, so a savegame left by an earlier test cannot change this
    // one.
    std::filesystem::remove_all(folder);
    return {.seed = 5, .dataFolder = folder, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
  }

  // An inactive match in one root does not end the search; the next root is tried. When nothing
  // active is found the failure is recorded but the test runs on.
  void Click(const std::string& name) {
    for (engine::GameObject* root : engine.world().RootObjects())
      if (engine::GameObject* found = aw_test::FindInHierarchy(*root, name); found && found->activeInHierarchy()) {
        found->GetComponent<engine::UiButton>()->Click();
        return;
      }
    ADD_FAILURE() << "no active " << name;
  }
  void Focus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    engine::EventPump::Deliver(event);
  }
  // Whether the level's clock moves over one second of frames.
  bool LevelMoves() {
    // Measuring costs game time: each call advances the engine by 30 frames, even when it is used
    // only as a check. The comparison is strict, so a frozen clock, which stays equal, gives
    // false.
    const float before = GameHandler::Instance()->timeCounter;
    engine.StepFrames(30);
    return GameHandler::Instance()->timeCounter > before;
  }
  void Die() {
    auto* health = GameHandler::PlayerObject->GetComponent<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    // One hit per frame, since a hit can be without effect; 300 frames bound the loop if the
    // health never reaches 0.
    for (int frame = 0; frame < 300 && health->currentHealth > 0; ++frame) {
      health->InfilictDamage(1000, false);
      engine.StepFrames(1);
    }
    // Zero health alone is not enough: the buttons clicked next must be active, and the stopped
    // time scale is the sign that their menu is up.
    ASSERT_TRUE(aw_test::StepUntil(engine, [&] { return engine::Time::TimeScale() == 0; })) << "the game-over menu opens";
  }

  engine::Engine engine{Config()};
};

}  // namespace

TEST_F(FocusAndMenusTest, ResumedWhileUnfocusedTheLevelRunsOnceTheFocusIsBack) {
  // The baseline: without it, a level that never ran at all would pass the frozen check below.
  ASSERT_TRUE(LevelMoves());
  Click("PauseButton");
  Focus(false);
  Click("ResumeButton");
  EXPECT_FALSE(LevelMoves()) << "no focus, no play";
  Focus(true);
  EXPECT_TRUE(LevelMoves());

  // Pausing again still pauses and resumes.
  Click("PauseButton");
  EXPECT_FALSE(LevelMoves());
  Click("ResumeButton");
  EXPECT_TRUE(LevelMoves());
}

TEST_F(FocusAndMenusTest, ARetryWhileUnfocusedStartsTheLevelWhenTheFocusIsBack) {
  engine.StepFrames(30);
  Die();
  // Kept only to compare addresses. The reload may destroy this object, so it must not be
  // dereferenced later.
  engine::GameObject* oldPlayer = GameHandler::PlayerObject.get();
  Focus(false);
  Click("RetryButton");
  ASSERT_TRUE(aw_test::StepUntil(engine, [&] {
    return GameHandler::PlayerObject && GameHandler::PlayerObject.get() != oldPlayer &&
           GameHandler::PlayerObject->activeInHierarchy();
  })) << "the level reloads";
  EXPECT_FALSE(LevelMoves()) << "the reloaded level waits for the focus";
  Focus(true);
  EXPECT_TRUE(LevelMoves());
}

TEST_F(FocusAndMenusTest, AVideoWatchedWhileUnfocusedContinuesWhenTheFocusIsBack) {
  engine.StepFrames(30);
  Die();
  Focus(false);
  Click("ContinueButton");
  // Continuing revives the same player object, so being active again is the sign here, not a new
  // pointer as after a retry.
  ASSERT_TRUE(aw_test::StepUntil(engine, [] { return GameHandler::PlayerObject->activeSelf(); }))
      << "the local advertisement counts down on unscaled time and continues";
  EXPECT_FALSE(LevelMoves()) << "no focus, no play";
  Focus(true);
  EXPECT_TRUE(LevelMoves());
}

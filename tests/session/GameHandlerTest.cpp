/*
 * Drives the game's session counters (score, coins, kills and play time) through a running engine
 * and checks what listeners, getters and the savegame see. The fixture starts the engine on an
 * emptied data folder, loads "Level" at once and then records every value the score and coin
 * listeners receive. The tests call GameHandler's static methods, step frames where a scene load
 * or passing time matters, and compare the recorded lists with the getters. Session state belongs
 * to the loaded scene, while the chosen level and mode outlast it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::LevelMode;

namespace {

class GameHandlerTest : public ::testing::Test {
 protected:
  static std::filesystem::path FreshDataFolder() {
    auto folder = aw_test::ProcessTempFolder("aerowisp-session-tests");
    // This runs while engine_ is being initialised, so the engine starts without the savegame of
    // an earlier test. Exact totals such as one killed enemy depend on that.
    std::filesystem::remove_all(folder);
    return folder;
  }

  GameHandlerTest()
      : engine_({.dataFolder = FreshDataFolder(),
                 .resourceFolder = std::filesystem::path(AW_TEST_SOURCE_DIR) / "resources",
                 .logToFile = false}) {
    engine_.scenes().LoadSceneNow("Level");
    // Added after the load because a scene load reports 0 to its listeners. The vector's address
    // is the key that later removes the listener.
    GameHandler::AddDoOnScoreUpdateDelegate(&scores_, [this](int64_t s) { scores_.push_back(s); });
    GameHandler::AddDoOnCoinUpdateDelegate(&coins_, [this](int64_t c) { coins_.push_back(c); });
  }

  engine::Engine engine_;
  std::vector<int64_t> scores_, coins_;
};

}  // namespace

TEST_F(GameHandlerTest, CountersReachTheListenersInOrder) {
  GameHandler::AddScore(40);
  GameHandler::AddScore(2);
  GameHandler::AddCoin(3);
  GameHandler::KilledEnemy();
  GameHandler::KilledEnemy();
  // Listeners get the running total, not the amount added: 40, then 40 + 2 = 42.
  EXPECT_EQ(scores_, (std::vector<int64_t>{40, 42}));
  EXPECT_EQ(coins_, (std::vector<int64_t>{3}));
  EXPECT_EQ(GameHandler::GetScore(), 42);
  EXPECT_EQ(GameHandler::GetKilledEnemiesThisRound(), 2);

  GameHandler::RemoveDoOnCoinUpdateDelegate(&coins_);
  GameHandler::RemoveDoOnCoinUpdateDelegate(&coins_);  // not held: nothing happens
  GameHandler::AddCoin(1);
  EXPECT_EQ(coins_.size(), 1u);
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 4);
}

TEST_F(GameHandlerTest, EverySceneLoadZeroesTheSessionButKeepsTheChoice) {
  *GameHandler::selectedLevel = 7;
  GameHandler::SetLevelMode(LevelMode::Normal);
  GameHandler::AddScore(10);
  GameHandler::AddCoin(5);
  GameHandler::KilledEnemy();
  engine_.StepFrames(30);
  // Drops the 10 and the 5 reported above, so that only what the scene load reports is left to
  // compare.
  scores_.clear();
  coins_.clear();

  engine_.scenes().LoadScene("Menu");
  engine_.StepFrames(1);
  EXPECT_EQ(scores_, (std::vector<int64_t>{0})) << "once, with 0";
  EXPECT_EQ(coins_, (std::vector<int64_t>{0}));
  EXPECT_EQ(GameHandler::GetKilledEnemiesThisRound(), 0);
  EXPECT_FLOAT_EQ(GameHandler::Instance()->timeCounter, 0);
  EXPECT_EQ(*GameHandler::selectedLevel, 7);
  EXPECT_EQ(GameHandler::GetLevelMode(), LevelMode::Normal);
}

TEST_F(GameHandlerTest, EndTimeLeavesOutFrozenTimeAndAContinueResumesFromIt) {
  engine_.StepFrames(60);  // two seconds of play
  GameHandler::StopTimeCounter();
  engine::Time::SetTimeScale(0);  // game over screen
  engine_.StepFrames(90);
  EXPECT_NEAR(GameHandler::GetEndTime(), 2.0f, 0.05f);
  EXPECT_NEAR(GameHandler::Instance()->timeCounter, 2.0f, 0.05f) << "scaled time stood still";
  // At time scale 0 these 91 frames add nothing, so 30 more after the continue bring the counter
  // from 2 to 3 seconds rather than to about 6.
  engine_.StepFrames(1);
  GameHandler::StartTimeCounter();
  engine::Time::SetTimeScale(1);
  engine_.StepFrames(30);
  EXPECT_NEAR(GameHandler::Instance()->timeCounter, 3.0f, 0.05f);
}

TEST_F(GameHandlerTest, SaveResultCreditsTheSavegameAndWritesIt) {
  *GameHandler::selectedLevel = 2;
  SavegameHandler::SetHighscore(2, 500);
  const int32_t coinsBefore = SavegameHandler::GetCoins();
  GameHandler::AddScore(300);
  GameHandler::AddCoin(12);
  GameHandler::KilledEnemy();
  GameHandler::SaveResult();
  EXPECT_EQ(SavegameHandler::GetCoins(), coinsBefore + 12);
  EXPECT_EQ(SavegameHandler::GetKilledEnemiesAmount(), 1);
  EXPECT_EQ(SavegameHandler::GetHighscore(2), 500) << "the better score stays";
  // The session's 300 is added to the stored 500 even though it does not beat it as a highscore.
  EXPECT_EQ(SavegameHandler::GetTotalScore(), 800);
  EXPECT_TRUE(std::filesystem::exists(engine::Platform::DataFolder() / "aer" / "savegame.xxx"));
}

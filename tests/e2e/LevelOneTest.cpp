// Level "1" from its scene file, played headless by the bot.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestFolder.h"
#include "app/CommandLine.h"
#include "app/RegisterTypes.h"
#include "engine/app/Engine.h"
#include "engine/time/Time.h"
#include "game/bot/BotRun.h"
#include "game/character/PlayerHealth.h"
#include "game/session/GameHandler.h"

using TavrelGames::Aerowisp::Bot::BotRun;
using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Data::GameHandler;

namespace {

std::filesystem::path FreshDataFolder() {
  auto folder = aw_test::ProcessTempFolder("aerowisp-e2e");
  std::filesystem::remove_all(folder);
  return folder;
}

bool GameOverShown(engine::World& world) {
  const auto roots = world.RootObjects();
  return std::any_of(roots.begin(), roots.end(),
                     [](engine::GameObject* o) { return o->name() == "GameOverUi" && o->activeInHierarchy(); });
}

}  // namespace

TEST(LevelOne, TheBotScoresKillsAndTheDeathShowsTheGameOverOverlay) {
  engine::Engine engine(
      {.seed = 3, .dataFolder = FreshDataFolder(), .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aerowisp::CommandLine options;
  options.headless = true;
  options.render = false;
  aerowisp::RegisterTypes();
  aerowisp::InstallModules(engine, options);
  auto& bot = engine.AddModule<BotRun>("1");
  bot.retryDelaySeconds = 1e9f;  // this test watches the death itself
  aerowisp::StartScene(engine, "1");
  ASSERT_TRUE(GameHandler::PlayerObject) << "the player registered itself";
  EXPECT_FALSE(GameOverShown(engine.world()));

  engine.StepFrames(30 * 60);
  const auto summary = bot.Summary();
  EXPECT_GT(summary.kills, 0) << summary.ToLine();
  EXPECT_GT(summary.score, 0) << summary.ToLine();
  EXPECT_GT(summary.peakEnemiesAlive, 3u) << summary.ToLine();
  EXPECT_GT(summary.peakBulletsActive, 0u) << summary.ToLine();

  // Hits until the player is down (a blink or shield makes some of them miss).
  auto* health = GameHandler::PlayerObject->GetComponent<PlayerHealth>();
  ASSERT_NE(health, nullptr);
  for (int frame = 0; frame < 300 && health->currentHealth > 0; ++frame) {
    health->InfilictDamage(1000, false);
    engine.StepFrames(1);
  }
  ASSERT_EQ(health->currentHealth, 0);
  engine.StepFrames(90);
  EXPECT_FALSE(GameHandler::PlayerObject->activeSelf());
  EXPECT_TRUE(GameOverShown(engine.world()));

  // Like a player pressing retry, the bot's run loads the level again.
  const int64_t killsBefore = bot.Summary().kills;
  bot.retryDelaySeconds = 1;
  engine.StepFrames(40);
  const auto after = bot.Summary();
  EXPECT_EQ(after.deaths, 1);
  EXPECT_EQ(after.kills, killsBefore) << "the first session's kills are kept";
  ASSERT_TRUE(GameHandler::PlayerObject);
  EXPECT_TRUE(GameHandler::PlayerObject->activeInHierarchy());
  EXPECT_FALSE(GameOverShown(engine.world()));
}

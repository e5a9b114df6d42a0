// Level "1" from its scene file, played headless by the bot.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "HeadlessGame.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/app/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "game/bot/BotRun.h"
#include "game/character/PlayerHealth.h"
#include "game/enemy/BaseEnemy.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "game/ui/GameOverMenu.h"

using TavrelGames::Aerowisp::Bot::BotRun;
using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Enemy::BaseEnemy;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::GameOverMenu;

namespace {

// The folder is emptied on every call, so the savegame starts without kills. The retry test relies
// on this when it compares the saved total with the kills of a single session.
std::filesystem::path FreshDataFolder() {
  auto folder = aw_test::ProcessTempFolder("aerowisp-e2e");
  std::filesystem::remove_all(folder);
  return folder;
}

// The member pointer lets one helper reach whichever button of the menu the caller names. It gives
// nullptr when no menu is active, so a caller that clicks the result directly must do so while the
// overlay is up.
engine::UiButton* GameOverMenuButton(engine::World& world, engine::Ref<engine::UiButton> GameOverMenu::*button) {
  for (GameOverMenu* menu : world.FindComponentsOfType<GameOverMenu>())
    if (menu->gameObject().activeInHierarchy()) return (menu->*button).get();
  return nullptr;
}

bool GameOverShown(engine::World& world) {
  // Only root objects are compared by name; an overlay nested under another object would not be
  // found.
  const auto roots = world.RootObjects();
  return std::any_of(roots.begin(), roots.end(),
                     [](engine::GameObject* o) { return o->name() == "GameOverUi" && o->activeInHierarchy(); });
}

}  // namespace

TEST(LevelOne, TheBotScoresKillsAndTheDeathShowsTheGameOverOverlay) {
  engine::Engine engine(
      {.seed = 3, .dataFolder = FreshDataFolder(), .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  auto& bot = engine.AddModule<BotRun>();
  bot.retryDelaySeconds = 1e9f;  // this test watches the death itself
  aerowisp::StartScene(engine, "1");
  ASSERT_TRUE(GameHandler::PlayerObject) << "the player registered itself";
  // Hidden before the death, so that the later check proves the death brought it up.
  EXPECT_FALSE(GameOverShown(engine.world()));

  // The tests count 30 frames to a second, so this is 1800 frames or one minute of play.
  engine.StepFrames(30 * 60);
  // A snapshot: the counts do not follow the game, so later steps ask the bot for a new summary.
  const auto summary = bot.Summary();
  EXPECT_GT(summary.kills, 0) << summary.ToLine();
  EXPECT_GT(summary.score, 0) << summary.ToLine();
  EXPECT_GT(summary.peakEnemiesAlive, 3u) << summary.ToLine();
  EXPECT_GT(summary.peakBulletsActive, 0u) << summary.ToLine();

  // Hits until the player is down (a blink or shield makes some of them miss).
  auto* health = GameHandler::PlayerObject->GetComponent<PlayerHealth>();
  // This pointer is used for both deaths below. That works because continuing after the video
  // revives the same player object; only the retry at the end replaces it.
  ASSERT_NE(health, nullptr);
  // Used for both deaths. A failed ASSERT in here leaves only the lambda, not the test.
  const auto die = [&] {
    for (int frame = 0; frame < 300 && health->currentHealth > 0; ++frame) {
      health->InfilictDamage(1000, false);
      engine.StepFrames(1);
    }
    ASSERT_EQ(health->currentHealth, 0);
    // Three seconds of frames for the player object to be switched off and the overlay to appear.
    engine.StepFrames(90);
    EXPECT_FALSE(GameHandler::PlayerObject->activeSelf());
    EXPECT_TRUE(GameOverShown(engine.world()));
  };
  die();

  // A watched video (the local stand-in) continues where the player fell, alive again.
  GameOverMenuButton(engine.world(), &GameOverMenu::watchAdAndContinueButton)->Click();
  ASSERT_TRUE(aw_test::StepUntil(engine, [] { return GameHandler::PlayerObject->activeSelf(); }));
  EXPECT_EQ(health->currentHealth, health->maximumHealth);
  // Two more seconds, because a player who revived only to fall back into the death state would
  // pass a check made at once.
  engine.StepFrames(60);
  EXPECT_TRUE(GameHandler::PlayerObject->activeSelf()) << "not back inside its death animation";
  EXPECT_FALSE(GameOverShown(engine.world()));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  // The second death shows that a continued player can be hurt again, and it brings back the
  // overlay that the standstill checks need.
  die();

  // The level stands still under the overlay.
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  const auto creatures = engine.world().FindComponentsOfType<BaseEnemy>();
  // An inactive creature would stand still anyway and prove nothing, so one that is active in the
  // scene is picked.
  const auto creature = std::find_if(creatures.begin(), creatures.end(),
                                     [](BaseEnemy* enemy) { return enemy->gameObject().activeInHierarchy(); });
  ASSERT_NE(creature, creatures.end());
  // Position and clock are noted before 60 more frames run. The comparison afterwards is exact, so
  // even a tiny movement fails.
  const engine::Vec3 creatureAt = (*creature)->transform().position();
  const float timeCounter = GameHandler::Instance()->timeCounter;
  engine.StepFrames(60);
  EXPECT_EQ((*creature)->transform().position(), creatureAt);
  EXPECT_EQ(GameHandler::Instance()->timeCounter, timeCounter);

  // The bot presses the menu's retry button: the result is saved and the level loads again.
  const int64_t killsBefore = bot.Summary().kills;
  bot.retryDelaySeconds = 1;
  // The player has fallen twice, yet one death is expected in the bot's count. The round's kills
  // back at 0 and an active player show that the reload is complete; the player reference is
  // tested before it is used, as it may be empty during the load.
  ASSERT_TRUE(aw_test::StepUntil(engine, [&] { return bot.Summary().deaths == 1 && GameHandler::GetKilledEnemiesThisRound() == 0 &&
                                             GameHandler::PlayerObject &&
                                             GameHandler::PlayerObject->activeInHierarchy(); }));
  EXPECT_EQ(bot.Summary().kills, killsBefore) << "the first session's kills are kept";
  // Equality holds only because the data folder began empty: 12 kills by the bot must give exactly
  // 12 in the savegame.
  EXPECT_EQ(SavegameHandler::GetKilledEnemiesAmount(), killsBefore) << "and credited to the savegame";
  EXPECT_FALSE(GameOverShown(engine.world()));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// Five minutes of the bot in level 1: the creatures' drop tables bring out every kind
// of pick-up, not coins alone.
TEST(LevelOne, FiveMinutesOfPlayDropEveryKindOfPickUp) {
  engine::Engine engine(
      {.seed = 1, .dataFolder = FreshDataFolder(), .resourceFolder = AW_ASSET_DIR, .logToFile = false});
  aw_test::InstallHeadlessGame(engine);
  auto& bot = engine.AddModule<BotRun>();
  aerowisp::StartScene(engine, "1");
  // 9000 frames at 30 per second are 300 seconds.
  engine.StepFrames(9000);

  const auto summary = bot.Summary();
  for (const char* kind : {"CoinPickUp", "HealthPickUp", "InvinciblePickUp", "ShootPickUp"}) {
    // A kind that never dropped may be missing from the map, so the lookup is checked before its
    // count is read. EXPECT lets the loop go on and report each missing kind.
    const auto counts = summary.pickUps.find(kind);
    EXPECT_TRUE(counts != summary.pickUps.end() && counts->second.dropped > 0) << kind << ": " << summary.ToLine();
  }
}

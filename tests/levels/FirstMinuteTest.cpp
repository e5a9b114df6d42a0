// Each level of the campaign as its weakest entrant meets it (the character level of its
// condition, else no upgrade at all; see CampaignLevels.h): it does not open under fire,
// a player who only flies right and fires scores within half a minute, the hunting bot
// lives through the first minute, and an Escape level shows the way out and pays for it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "HeadlessGame.h"
#include "Sanitized.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/BotRun.h"
#include "game/bot/CampaignLevels.h"
#include "game/character/PlayerHealth.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/EscapeExit.h"
#include "game/session/GameHandler.h"

using TavrelGames::Aerowisp::Bot::BotRun;
using TavrelGames::Aerowisp::Bot::BotStyle;
using TavrelGames::Aerowisp::Bot::CampaignLevel;
using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::GameMode::EscapeExit;
using TavrelGames::Aerowisp::UI::LevelMode;

namespace {

using aw_test::kSanitized;

constexpr int kFramesPerSecond = 30;

engine::EngineConfig Config(const std::string& name) {
  const auto folder = aw_test::ProcessTempFolder(name);
  std::filesystem::remove_all(folder);
  return {.seed = 1, .dataFolder = folder, .resourceFolder = AW_ASSET_DIR, .logToFile = false};
}

// Read with the test's engine running (it knows the resource folder).
CampaignLevel LevelOfTheMenu(int number) {
  for (const CampaignLevel& level : TavrelGames::Aerowisp::Bot::ReadCampaignLevels())
    if (level.level == number) return level;
  ADD_FAILURE() << "the menu offers no level " << number;
  return {};
}

// The level loaded for its weakest entrant.
void Enter(engine::Engine& engine, const CampaignLevel& level) {
  PrepareEntrant(level);
  aerowisp::StartScene(engine, std::to_string(level.level));
}

PlayerHealth* Health() {
  return GameHandler::PlayerObject ? GameHandler::PlayerObject->GetComponent<PlayerHealth>() : nullptr;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

}  // namespace

// Left alone at the start, the player is not hit for the first 8 seconds: no creature's
// shot, bomb or laser is aimed at where the level puts it. Eight seeds, as the creatures'
// attack times are drawn.
TEST_P(EveryLevel, OpensWithThePlayerOutOfFire) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    engine::EngineConfig config = Config("aerowisp-first-minute-idle-" + std::to_string(GetParam()));
    config.seed = seed;
    engine::Engine engine(config);
    const CampaignLevel level = LevelOfTheMenu(GetParam());
    aw_test::InstallHeadlessGame(engine);
    Enter(engine, level);
    PlayerHealth* health = Health();
    ASSERT_NE(health, nullptr);
    for (int frame = 0; frame < 8 * kFramesPerSecond; ++frame) {
      engine.StepFrames(1);
      ASSERT_EQ(health->currentHealth, health->maximumHealth) << "level " << level.level << ", seed " << seed
                                                              << ": hit at second " << frame / kFramesPerSecond;
    }
  }
}

// Right and fire held the whole time, a wall climbed over where it blocks the way: points
// within the first 30 seconds.
TEST_P(EveryLevel, GivesAPlayerWhoFliesThroughAndFiresPointsInThirtySeconds) {
  engine::Engine engine(Config("aerowisp-first-minute-fly-" + std::to_string(GetParam())));
  const CampaignLevel level = LevelOfTheMenu(GetParam());
  aw_test::InstallHeadlessGame(engine);
  auto& bot = engine.AddModule<BotRun>(BotStyle::FlyThrough);
  Enter(engine, level);
  engine.StepFrames(30 * kFramesPerSecond);
  EXPECT_GT(bot.Summary().score, 0) << "level " << level.level << ": " << bot.Summary().ToLine();
}

// The hunting bot, as the weakest entrant, lives through the first minute and scores.
TEST_P(EveryLevel, LetsItsWeakestEntrantLiveThroughTheFirstMinute) {
  if (kSanitized) GTEST_SKIP() << "a simulated minute per level is too slow under the address sanitizer";
  engine::Engine engine(Config("aerowisp-first-minute-hunt-" + std::to_string(GetParam())));
  const CampaignLevel level = LevelOfTheMenu(GetParam());
  aw_test::InstallHeadlessGame(engine);
  auto& bot = engine.AddModule<BotRun>();
  bot.retryDelaySeconds = 1e9f;  // a death ends the test's interest
  Enter(engine, level);
  engine.StepFrames(60 * kFramesPerSecond);
  PlayerHealth* health = Health();
  ASSERT_NE(health, nullptr);
  EXPECT_GT(health->currentHealth, 0) << "level " << level.level << " at character level "
                                      << level.entryCharacterLevel << ": died at " << GameHandler::GetEndTime()
                                      << " s; " << bot.Summary().ToLine();
  EXPECT_GT(bot.Summary().score, 0) << bot.Summary().ToLine();
}

INSTANTIATE_TEST_SUITE_P(Campaign, EveryLevel, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

namespace {

class EscapeLevel : public EveryLevel {};

EscapeExit* ExitOf(engine::World& world) {
  const auto exits = world.FindComponentsOfType<EscapeExit>();
  return exits.empty() ? nullptr : exits.front();
}

// The game's language for one test; English again afterwards.
struct Language {
  explicit Language(const char* code) { engine::Platform::SetSystemLanguage(code); }
  ~Language() { engine::Platform::SetSystemLanguage("en"); }
};

// The last stretch: puts the player down a few metres before the exit at the height it is
// at and lets it fly on until it is there.
bool FlyIntoTheExit(engine::Engine& engine, const EscapeExit& exit) {
  engine::Vec3 at = GameHandler::PlayerObject->transform().position();
  at.x = exit.transform().position().x - 6;
  GameHandler::PlayerObject->transform().SetPosition(at);
  return aw_test::StepUntil(engine, [&] { return exit.reached(); }, std::chrono::seconds(30));
}

int DistanceShown(const EscapeExit& exit) {
  const std::string& text = exit.routeText->text;
  const size_t metres = text.rfind(" m");
  const size_t start = text.rfind(' ', metres - 1);
  return std::stoi(text.substr(start + 1, metres - start - 1));
}

}  // namespace

// The route label points right and counts the metres down while the player flies; the
// exit pays points and coins once, says so, and the level leaves to the main menu with
// the result saved.
TEST_P(EscapeLevel, ShowsTheWayAndTheDistanceAndPaysAtTheExit) {
  Language english("en");
  engine::Engine engine(Config("aerowisp-escape-" + std::to_string(GetParam())));
  const CampaignLevel level = LevelOfTheMenu(GetParam());
  ASSERT_EQ(level.mode, LevelMode::Escape);
  aw_test::InstallHeadlessGame(engine);
  engine.AddModule<BotRun>(BotStyle::FlyThrough);
  Enter(engine, level);
  EscapeExit* exit = ExitOf(engine.world());
  ASSERT_NE(exit, nullptr) << "level " << level.level << " has no exit";
  ASSERT_TRUE(exit->routeText);
  engine.StepFrames(1);
  const std::string first = exit->routeText->text;
  EXPECT_EQ(first.rfind("\u2192 Exit ", 0), 0u) << first;
  const int startDistance = DistanceShown(*exit);
  EXPECT_GT(startDistance, 150);
  EXPECT_EQ(startDistance, exit->DistanceLeft());

  engine.StepFrames(8 * kFramesPerSecond);
  EXPECT_LT(DistanceShown(*exit), startDistance - 20) << exit->routeText->text;

  ASSERT_TRUE(GameHandler::PlayerObject->activeInHierarchy());
  const int64_t scoreBefore = GameHandler::GetScore();
  const int32_t coinsBefore = GameHandler::GetCollectedCoins();
  ASSERT_TRUE(FlyIntoTheExit(engine, *exit));
  EXPECT_GE(GameHandler::GetScore() - scoreBefore, exit->exitPoints);
  EXPECT_GE(GameHandler::GetCollectedCoins() - coinsBefore, exit->exitCoins);
  EXPECT_EQ(exit->routeText->text.rfind("You escaped! +", 0), 0u) << exit->routeText->text;
  const int64_t score = GameHandler::GetScore();
  const int32_t coins = GameHandler::GetCollectedCoins();
  engine.StepFrames(kFramesPerSecond);
  EXPECT_LT(GameHandler::GetScore() - score, exit->exitPoints) << "paid once";
  EXPECT_LT(GameHandler::GetCollectedCoins() - coins, exit->exitCoins) << "paid once";

  const int32_t savedCoinsBefore = SavegameHandler::GetCoins();
  ASSERT_TRUE(aw_test::StepUntil(engine, [&] { return engine.scenes().currentScene().name == "MainMenu"; }));
  EXPECT_EQ(SavegameHandler::GetCoins(), savedCoinsBefore + coins);
  EXPECT_EQ(SavegameHandler::GetHighscore(level.level), score);
}

INSTANTIATE_TEST_SUITE_P(Campaign, EscapeLevel, ::testing::Values(5, 8));

// In German the label says "Ausgang" and, at the exit, "Entkommen!".
TEST(EscapeExitLabel, SpeaksTheGameLanguage) {
  Language german("de");
  engine::Engine engine(Config("aerowisp-escape-german"));
  const CampaignLevel level = LevelOfTheMenu(5);
  aw_test::InstallHeadlessGame(engine);
  engine.AddModule<BotRun>(BotStyle::FlyThrough);
  Enter(engine, level);
  EscapeExit* exit = ExitOf(engine.world());
  ASSERT_NE(exit, nullptr);
  engine.StepFrames(1);
  EXPECT_EQ(exit->routeText->text.rfind("\u2192 Ausgang ", 0), 0u) << exit->routeText->text;
  ASSERT_TRUE(FlyIntoTheExit(engine, *exit));
  EXPECT_EQ(exit->routeText->text.rfind("Entkommen! +", 0), 0u) << exit->routeText->text;
}

// What a player looks for while playing, in the real scenes: upgrades that show on
// the HUD, an overheated gun that looks and sounds overheated, the boss's bar and
// name, the round banner, "new best" on the game-over screen, a level that opens by
// its condition shown open at once with an unlock moment, and the numbers and texts
// of the statistics and game-over panels in the game's language.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "SceneSearch.h"
#include "StepUntil.h"
#include "TestFolder.h"
#include "app/AppRegistry.h"
#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/input/EventPump.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/character/PlayerHealth.h"
#include "game/character/WeaponFire.h"
#include "game/enemy/EnemyHealth.h"
#include "game/localization/LocalizedTMProText.h"
#include "game/localization/Manager.h"
#include "game/persistence/Savegame.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/BossEnemy.h"
#include "game/session/GameHandler.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/StatsUI.h"
#include "game/ui/menu/LevelButton.h"

using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Character::Controls::WeaponFire;
using TavrelGames::Aerowisp::Character::Enemy::EnemyHealth;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::GameMode::BossEnemy;
using TavrelGames::Aerowisp::UI::GameOverMenu;
using TavrelGames::Aerowisp::UI::LevelButton;
using TavrelGames::Aerowisp::UI::LevelMode;
using TavrelGames::Aerowisp::UI::StatsUI;
using TavrelGames::Localization::Manager;

namespace {

// The whole game headless at a window size and in a language, on a fresh data folder.
class Game {
 public:
  explicit Game(const std::string& language, int width = 1280, int height = 720) {
    engine::Platform::SetSystemLanguage(language);
    const auto data = aw_test::ProcessTempFolder("aw-player-feedback");
    std::filesystem::remove_all(data);
    engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.seed = 4, .dataFolder = data, .resourceFolder = AW_ASSET_DIR, .logToFile = false});
    aerowisp::CommandLine host;
    host.headless = true;
    host.render = false;
    host.width = width;
    host.height = height;
    aerowisp::RegisterAppTypes();
    aerowisp::InstallModules(*engine, host);
  }
  ~Game() {
    Key(SDL_SCANCODE_SPACE, false);
    engine.reset();
    engine::Platform::SetSystemLanguage("");
  }

  void Start(const std::string& scene, LevelMode mode = LevelMode::Arena) {
    GameHandler::SetLevelMode(mode);
    aerowisp::StartScene(*engine, scene);
    engine->StepFrames(3);
  }
  void Seconds(float seconds) { engine->StepFrames(static_cast<uint64_t>(seconds * 30)); }
  template <class Condition>
  bool Until(Condition condition) {
    return aw_test::StepUntil(*engine, condition);
  }
  static void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    engine::EventPump::Deliver(e);
  }

  engine::GameObject* Find(const std::string& name, bool activeOnly = false) const {
    for (engine::GameObject* root : engine->world().RootObjects())
      if (engine::GameObject* found = aw_test::FindInHierarchy(*root, name, activeOnly)) return found;
    return nullptr;
  }
  bool Shows(const std::string& name) const { return Find(name, true) != nullptr; }
  engine::CanvasRect Rect(const std::string& name) const { return Find(name)->GetComponent<engine::UiRect>()->Rect(); }
  std::string Text(const std::string& name) const {
    engine::GameObject* found = Find(name);
    auto* text = found ? found->GetComponent<engine::UiText>() : nullptr;
    return text ? text->text : "<no text " + name + ">";
  }
  template <class T>
  T* Active() const {
    for (T* c : engine->world().FindComponentsOfType<T>())
      if (c->gameObject().activeInHierarchy()) return c;
    return nullptr;
  }
  PlayerHealth* Player() const {
    return GameHandler::PlayerObject ? GameHandler::PlayerObject->GetComponent<PlayerHealth>() : nullptr;
  }
  // Hits until the player is down, then waits for the game-over screen.
  bool Die() {
    PlayerHealth* health = Player();
    if (!health) return false;
    for (int frame = 0; frame < 300 && health->currentHealth > 0; ++frame) {
      health->InfilictDamage(100000, false);
      engine->StepFrames(1);
    }
    return Until([&] { return Active<GameOverMenu>() != nullptr; });
  }

  std::unique_ptr<engine::Engine> engine;
};

const char* kLanguages[] = {"en", "de"};

}  // namespace

// Every purchase of health or cooling widens its frame, up to the highest level...
TEST(UpgradeBars, EveryHealthAndCoolingLevelWidensItsFrame) {
  Game game("en");
  float lastHealth = 0, lastHeat = 0;
  for (int level = 1; level <= Savegame::MaxLevel(); ++level) {
    const int cooling = std::min(level, Savegame::MaximumWeaponOverheatLevel());
    SCOPED_TRACE("health level " + std::to_string(level) + ", cooling level " + std::to_string(cooling));
    SavegameHandler::SetHealthLevel(level);
    SavegameHandler::SetOerheatLevel(cooling);
    game.Start("1");
    const float health = game.Rect("HealthBarBackground").w, heat = game.Rect("OverheatBarBackground").w;
    EXPECT_GT(health, lastHealth + 1) << "the health frame grows by a visible step";
    if (cooling == level) {
      EXPECT_GT(heat, lastHeat + 1) << "the heat frame grows by a visible step";
    }
    lastHealth = health;
    lastHeat = heat;
    // The fill spans its frame's inside at full health.
    const engine::CanvasRect frame = game.Rect("HealthBarBackground"), fill = game.Rect("HealthBar");
    EXPECT_NEAR(fill.x + fill.w, frame.x + frame.w - (fill.x - frame.x), 0.6f);
  }
}

// ...and the widest frames still leave room for what stands beside them on their rows.
TEST(UpgradeBars, TheWidestFramesFitTheHudAtEverySize) {
  struct Size {
    int width, height;
  } sizes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Game game("en", size.width, size.height);
    SavegameHandler::SetHealthLevel(Savegame::MaxLevel());
    SavegameHandler::SetOerheatLevel(Savegame::MaximumWeaponOverheatLevel());
    game.Start("1");
    const engine::CanvasRect health = game.Rect("HealthBarBackground"), heat = game.Rect("OverheatBarBackground");
    EXPECT_LE(health.x + health.w + 8, game.Rect("ScoreLabel").x) << "the health frame runs into the score";
    EXPECT_LE(heat.x + heat.w + 8, game.Rect("UnlimitedShootingIcon").x) << "the heat frame runs into its icon";
    EXPECT_LE(std::max(health.x + health.w, heat.x + heat.w) + 8, game.Rect("BossBarFrame").x)
        << "the boss's bar keeps clear of the frames";
  }
}

// Fire held by key: the gun overheats, its bar turns to the overheated colour and the
// overheat sound plays; the bar keeps that colour until the gun has cooled.
TEST(OverheatedGun, LooksAndSoundsOverheatedUntilItHasCooled) {
  Game game("en");
  game.Start("1");
  ASSERT_NE(game.Player(), nullptr);
  auto* gun = GameHandler::PlayerObject->GetComponent<WeaponFire>();
  auto* bar = game.Find("OverheatBar")->GetComponent<engine::UiImage>();
  const engine::Color normal = bar->color;
  game.Player()->ActivateInvincibility(60);  // nothing hurts the player while the test watches the gun

  Game::Key(SDL_SCANCODE_SPACE, true);
  ASSERT_TRUE(game.Until([&] { return gun->isShooting; }));
  game.Seconds(1);
  EXPECT_EQ(bar->color, normal) << "a warm gun is not yet overheated";
  ASSERT_TRUE(game.Until([&] { return gun->isCoolingDown; }));
  game.engine->StepFrames(1);
  EXPECT_EQ(bar->color, gun->overheatedBarColor);
  EXPECT_NE(gun->overheatedBarColor, normal);
  EXPECT_TRUE(gun->overheatSoundPlaying());
  game.Seconds(0.6f);
  EXPECT_TRUE(gun->isCoolingDown) << "still cooling with the key held";
  EXPECT_EQ(bar->color, gun->overheatedBarColor) << "overheated until cooled";
  ASSERT_TRUE(game.Until([&] { return !gun->isCoolingDown; }));
  game.engine->StepFrames(1);
  EXPECT_EQ(bar->color, normal);
  Game::Key(SDL_SCANCODE_SPACE, false);
}

// A Normal level with a boss: the round's banner shows at the start, the boss's bar
// appears with its name and shrinks as the player's shots hit, and the boss's end
// brings the next round's banner.
TEST(BossAndRounds, TheBossShowsItsBarAndNameAndANewRoundShowsItsBanner) {
  struct Names {
    const char* language;
    const char* boss;
    const char* roundOne;
    const char* roundTwo;
  } languages[] = {{"en", "Crawler Queen", "Round 1", "Round 2"}, {"de", "Kriecherkönigin", "Runde 1", "Runde 2"}};
  for (const Names& names : languages) {
    SCOPED_TRACE(names.language);
    Game game(names.language);
    game.Start("7", LevelMode::Normal);
    ASSERT_TRUE(game.Until([&] { return game.Shows("RoundBanner") && game.Text("RoundBannerText") == names.roundOne; }));
    ASSERT_TRUE(game.Until([&] { return game.Active<BossEnemy>() != nullptr; }));
    BossEnemy* boss = game.Active<BossEnemy>();
    auto* bossHealth = boss->GetComponent<EnemyHealth>();
    ASSERT_NE(bossHealth, nullptr);
    ASSERT_TRUE(game.Until([&] { return game.Shows("BossBar") && game.Text("BossName") == names.boss; }));
    game.Seconds(3);
    EXPECT_FALSE(game.Shows("RoundBanner")) << "the banner is short";
    const float full = game.Rect("BossBarFill").w;
    EXPECT_GT(full, 100);

    // The player beside the boss, facing it, fires.
    game.Player()->ActivateInvincibility(60);
    const engine::Vec3 at = boss->transform().position();
    GameHandler::PlayerObject->transform().SetPosition({at.x - 4, at.y + 0.5f, 0});
    Game::Key(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(game.Until([&] { return bossHealth->currentHealth < bossHealth->maximumHealth; }));
    Game::Key(SDL_SCANCODE_SPACE, false);
    game.engine->StepFrames(1);
    const float hit = game.Rect("BossBarFill").w;
    EXPECT_LT(hit, full - 0.5f);
    EXPECT_NEAR(hit / full, float(bossHealth->currentHealth) / bossHealth->maximumHealth, 0.02f);

    // The boss's end starts round 2: its banner, and the bar goes with the boss.
    for (int frame = 0; frame < 300 && bossHealth->currentHealth > 0; ++frame) {
      bossHealth->InfilictDamage(100000, false);
      game.engine->StepFrames(1);
    }
    ASSERT_TRUE(game.Until([&] { return game.Shows("RoundBanner") && game.Text("RoundBannerText") == names.roundTwo; }));
    EXPECT_FALSE(game.Shows("BossBar") && !game.Active<BossEnemy>()) << "no bar without a boss";
  }
}

// The game-over screen says "new best" exactly when the score beats the level's best.
TEST(GameOverScreen, SaysNewBestOnlyWhenTheScoreBeatsTheBest) {
  struct Case {
    int64_t best, score;
    bool newBest;
  } cases[] = {{0, 0, false}, {0, 150, true}, {100, 150, true}, {150, 150, false}, {500, 150, false}};
  for (const char* language : kLanguages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(language) + ": best " + std::to_string(c.best) + ", score " + std::to_string(c.score));
      Game game(language);
      if (c.best > 0) SavegameHandler::SetHighscore(1, c.best);
      game.Start("1");
      GameHandler::AddScore(c.score);
      ASSERT_TRUE(game.Die());
      game.engine->StepFrames(3);
      EXPECT_EQ(game.Shows("NewBest"), c.newBest);
      if (c.newBest) {
        EXPECT_EQ(game.Text("NewBest"), std::string(language) == "de" ? "Neuer Rekord!" : "New best!");
      }
    }
  }
}

// The end time and the statistics take their decimal separator from the game's
// language; the cooling line of the statistics says it is a time.
TEST(NumbersAndTexts, GameOverTimeAndStatisticsFollowTheGamesLanguage) {
  struct Case {
    const char* language;
    char separator;
    const char* coolingLabel;
  } cases[] = {{"en", '.', "Time to overheat (s)"}, {"de", ',', "Zeit bis zur Überhitzung (s)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    {
      Game game(c.language);
      game.Start("1");
      game.Seconds(2.5f);
      ASSERT_TRUE(game.Die());
      const std::string time = game.Active<GameOverMenu>()->timesText->text;
      ASSERT_EQ(time.size(), 4u) << time;  // "4.27": two digits after the separator
      EXPECT_EQ(time[1], c.separator) << time;
    }
    {
      Game game(c.language);
      game.Start("MainMenu");
      game.Seconds(0.5f);
      StatsUI* stats = game.Active<StatsUI>();
      ASSERT_NE(stats, nullptr);
      const std::string cooling = stats->overheatAmountText->text;
      EXPECT_NE(cooling.find(c.separator), std::string::npos) << cooling;
      std::string label = "<none>";
      for (auto* localized : game.engine->world().FindComponentsOfType<TavrelGames::Localization::LocalizedTMProText>())
        if (localized->key == "statsOverheat") label = localized->GetComponent<engine::UiText>()->text;
      EXPECT_EQ(label, c.coolingLabel);
    }
  }
}

// A level behind a character level: buying the last upgrade it needs in the shop
// opens it on the level page at once, with a short unlock moment, before any click.
TEST(LevelUnlock, ALevelWhoseConditionIsMetShowsItsUnlockMomentWithoutAClick) {
  Game game("en");
  game.Start("MainMenu");
  LevelButton* level = nullptr;
  for (LevelButton* button : game.engine->world().FindComponentsOfType<LevelButton>(true))
    if (button->unlockViaCharacterLevel && !button->unlockViaKilledEnemies && !button->unlockViaScore &&
        (!level || button->characterLevelToUnlock < level->characterLevelToUnlock))
      level = button;
  ASSERT_NE(level, nullptr) << "a level opens by character level";
  const int32_t needed = level->characterLevelToUnlock;
  ASSERT_GE(needed, 1);
  // One health level short of the condition, with coins for the last one.
  SavegameHandler::SetHealthLevel(needed);  // character level = needed - 1
  SavegameHandler::AddCoins(1000000);
  game.Start("MainMenu");
  level = nullptr;
  for (LevelButton* button : game.engine->world().FindComponentsOfType<LevelButton>(true))
    if (button->unlockViaCharacterLevel && button->characterLevelToUnlock == needed) level = button;
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(SavegameHandler::GetLevelUnlocked(level->levelToLoad));
  for (int page = 0; page < 5 && !level->gameObject().activeInHierarchy(); ++page) {
    game.Find("Next Page", true)->GetComponent<engine::UiButton>()->Click();
    game.engine->StepFrames(2);
  }
  ASSERT_TRUE(level->gameObject().activeInHierarchy()) << "its page is shown";
  EXPECT_EQ(level->myImage->sprite.path, level->lockedImage.path);

  // The shop by its buttons: buy one health level and close it.
  game.Find("Upgrades Button", true)->GetComponent<engine::UiButton>()->Click();
  game.engine->StepFrames(2);
  engine::GameObject* healthRow = game.Find("HealthRow", true);
  ASSERT_NE(healthRow, nullptr);
  healthRow->FindChild("BuyButton")->GetComponent<engine::UiButton>()->Click();
  game.engine->StepFrames(2);
  ASSERT_EQ(SavegameHandler::GetCurrentPlayerLevel(), needed);
  engine::GameObject* moment = level->gameObject().FindChild("Unlocked");
  ASSERT_NE(moment, nullptr);
  EXPECT_FALSE(moment->activeInHierarchy()) << "the moment waits until the shop no longer covers the tile";
  engine::GameObject* close = game.Find("CloseButton", true);
  ASSERT_NE(close, nullptr);
  close->GetComponent<engine::UiButton>()->Click();

  game.engine->StepFrames(2);
  EXPECT_TRUE(SavegameHandler::GetLevelUnlocked(level->levelToLoad));
  EXPECT_EQ(level->myImage->sprite.path, level->unlockedImage.path) << "open before it is clicked";
  ASSERT_TRUE(game.Until([&] { return moment->activeInHierarchy(); })) << "the unlock moment plays";
  EXPECT_TRUE(level->unlockSoundPlaying());
  game.Seconds(3);
  EXPECT_FALSE(moment->activeInHierarchy()) << "the moment is short";
}

// The loop of the game from a new data folder: the menu, free coins, an
// upgrade, level 2 bought with coins and played, game over, back to the menu,
// which shows the new balance and the level's best score. Without the campaign's
// own scene "2", the test resources play a copy of level 1 under that name.
// And the other way back: quitting a level from its pause menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MenuGame.h"
#include "engine/analytics/Analytics.h"
#include "engine/ui/UiButton.h"
#include "game/bot/BotRun.h"
#include "game/character/PlayerHealth.h"
#include "game/session/GameHandler.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/shop/CurrencyDisplay.h"

using TavrelGames::Aerowisp::Bot::BotRun;
using TavrelGames::Aerowisp::Character::PlayerHealth;
using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::CurrencyDisplay;
using TavrelGames::Aerowisp::UI::GameOverMenu;

namespace {

// Follows a path of names separated by slashes, one level of children per name, and returns null
// as soon as a name has no match. For "Panel/CloseButton" the first round takes characters 0 to 4,
// the second starts at 6 and runs to the end at 17, and start = 18 then ends the loop. Inactive
// children are found too, and among children of the same name the last one wins.
engine::GameObject* Child(engine::GameObject* object, const std::string& path) {
  for (size_t start = 0; object && start <= path.size();) {
    // Without a further slash find gives npos, the largest size_t, so min turns it into the end of
    // the path.
    const size_t end = std::min(path.find('/', start), path.size());
    engine::GameObject* next = nullptr;
    for (engine::GameObject* child : object->children())
      if (child->name() == path.substr(start, end - start)) next = child;
    object = next;
    start = end + 1;
  }
  return object;
}

// The balance is followed through the whole loop: 100 at the start, 600 after the video, 400 after
// the upgrade, 0 after unlocking level 2, and at the end just what the run collected.
TEST(MenuLoop, BuyUnlockPlayDieAndComeBackToTheNewBalanceAndBest) {
  aw_menu_test::MenuGame game("http://127.0.0.1:9/v2", "aw-menu-loop");
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  ASSERT_EQ(SavegameHandler::GetCoins(), 100);

  game.Click("Free Coins Button");
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::GetCoins() == 600; }));

  // The button shop: the next health level costs 200.
  game.Click("Upgrades Button");
  engine::GameObject* shop = game.FindActive("CharacterImproveUi_V2");
  ASSERT_NE(shop, nullptr);
  // The path goes through HealthRow, so the purchase is tied to the health upgrade and not to
  // whichever BuyButton a search by name meets first.
  Child(shop, "Panel/HealthRow/BuyButton")->GetComponent<engine::UiButton>()->Click();
  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), 2);
  EXPECT_EQ(SavegameHandler::GetCoins(), 400);
  Child(shop, "Panel/CloseButton")->GetComponent<engine::UiButton>()->Click();

  game.Click("Level 2");
  game.Click("Unlock Button");
  ASSERT_TRUE(SavegameHandler::GetLevelUnlocked(2));
  // Level 2 costs the remaining 400. The empty balance matters later, as the coins of the run can
  // then be compared without an offset.
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  // The same button now leads to the play panel, because the level is unlocked.
  game.Click("Level 2");
  game.Click("Play Button");
  ASSERT_TRUE(game.StepUntilScene("2"));
  EXPECT_EQ(*GameHandler::selectedLevel, 2);

  auto& bot = game.engine->AddModule<BotRun>();
  bot.retryDelaySeconds = 1e9f;  // the test leaves through the game-over menu itself
  // Both values must be above zero, or the later comparisons of balance and best score could pass
  // with nothing saved.
  ASSERT_TRUE(game.StepUntil([] { return GameHandler::GetScore() > 0 && GameHandler::GetCollectedCoins() > 0; }));
  const int64_t score = GameHandler::GetScore();
  const int32_t coins = GameHandler::GetCollectedCoins();

  auto* health = GameHandler::PlayerObject->GetComponent<PlayerHealth>();
  // Damage is repeated each frame, so the test does not depend on a single hit taking effect. The
  // limit of 300 frames, 10 seconds at 30 frames per second, keeps a player who cannot die from
  // hanging the test.
  for (int frame = 0; frame < 300 && health->currentHealth > 0; ++frame) {
    health->InfilictDamage(1000, false);
    game.StepSeconds(1 / 30.0f);
  }
  GameOverMenu* menu = nullptr;
  // The menu is searched for anew on every poll, since it may not exist or be active before the
  // game is over. The lambda writes to the outer pointer, which is therefore set once the wait
  // succeeds.
  ASSERT_TRUE(game.StepUntil([&] {
    auto menus = game.engine->world().FindComponentsOfType<GameOverMenu>();
    menu = menus.empty() ? nullptr : menus.front();
    return menu && menu->gameObject().activeInHierarchy();
  }));
  // Read again because the run can still score and collect between the first reading and the
  // death; these are the values that must be saved.
  const int64_t finalScore = GameHandler::GetScore();
  const int32_t finalCoins = GameHandler::GetCollectedCoins();
  EXPECT_GE(finalScore, score);
  EXPECT_GE(finalCoins, coins);
  ASSERT_TRUE(menu->mainMenuButton);
  menu->mainMenuButton->Click();
  ASSERT_TRUE(game.StepUntilScene("MainMenu"));
  game.StepSeconds(0.2f);

  EXPECT_EQ(SavegameHandler::GetCoins(), finalCoins);
  EXPECT_EQ(SavegameHandler::GetHighscore(2), finalScore);
  EXPECT_EQ(game.Only<CurrencyDisplay>()->amountText->text, std::to_string(finalCoins));
  // The rank stays at its placeholder "-" as no server answers here. A final score of 1234 reads
  // "#-:   1234".
  EXPECT_EQ(game.Text(game.Level(2)->highscoreText), "#-:   " + std::to_string(finalScore));
  EXPECT_TRUE(game.Level(2)->isUnlocked);
}

TEST(MenuLoop, QuittingALevelFromThePauseMenuSavesTheResultAndReturnsToTheMenu) {
  aw_menu_test::MenuGame game("http://127.0.0.1:9/v2", "aw-menu-quit");
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  game.Click("Level 1");
  game.Click("Play Button");
  ASSERT_TRUE(game.StepUntilScene("1"));
  game.engine->AddModule<BotRun>();
  // A score above zero makes the best score checked at the end differ from that of a level never
  // played.
  ASSERT_TRUE(game.StepUntil([] { return GameHandler::GetScore() > 0; }));

  game.Click("PauseButton");
  ASSERT_TRUE(game.Shows("PauseMenu"));
  // Read with the pause menu open and no frame stepped before the click on quit, so the saved
  // result can be compared exactly.
  const int64_t score = GameHandler::GetScore();
  const int32_t coins = GameHandler::GetCollectedCoins();
  game.Click("MainMenuButton");
  ASSERT_TRUE(game.StepUntilScene("MainMenu"));
  EXPECT_EQ(SavegameHandler::GetHighscore(1), score);
  // The coins of the run are added to the starting 100, so 7 collected coins give 107; a run
  // without coins leaves 100.
  EXPECT_EQ(SavegameHandler::GetCoins(), 100 + coins);
  // The whole list is searched, so other events may come before or after this one.
  EXPECT_TRUE(std::find(engine::Analytics::SentEvents().begin(), engine::Analytics::SentEvents().end(),
                        "LevelQuit levelName=1") != engine::Analytics::SentEvents().end());
}

}  // namespace

// The main menu's level selection from its scene file: looks of locked and
// unlocked levels, the condition text, unlocking by conditions and by coins,
// the pop-ups, paging, and starting a level in its mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MenuGame.h"
#include "engine/analytics/Analytics.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Platform.h"
#include "game/session/GameHandler.h"
#include "game/ui/menu/LevelSelectMenu.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::LevelButton;
using TavrelGames::Aerowisp::UI::LevelMode;
using TavrelGames::Aerowisp::UI::LevelSelectMenu;

namespace {

// Compares the whole recorded line, parameters included, so "LevelStart" alone would not match
// "LevelStart levelName=1". It tells whether an event was sent, not how often or when.
bool Sent(const std::string& event) {
  const auto& events = engine::Analytics::SentEvents();
  return std::find(events.begin(), events.end(), event) != events.end();
}

struct LevelSelectionTest : ::testing::Test {
  // The game member is built before this body runs, but no scene is loaded until Open, so the
  // language is set before the menu exists and the expected English texts hold.
  LevelSelectionTest() { engine::Platform::SetSystemLanguage("en"); }
  // Savegame changes made before the menu opens, as a player arrives with them.
  template <class Prepare>
  void Open(Prepare prepare) {
    // The order matters: the changes are made and saved before the scene starts, so the menu's
    // buttons already find them when they first look at the savegame.
    prepare();
    SavegameHandler::SaveSavegame();
    game.Start("MainMenu");
    game.StepSeconds(0.2f);
  }
  void Open() {
    Open([] {});
  }
  aw_menu_test::MenuGame game;
};

TEST_F(LevelSelectionTest, ANewPlayerSeesLevelOneOpenAndTheOthersPricedOrConditional) {
  Open();
  EXPECT_TRUE(SavegameHandler::PlayedTutorial());
  LevelButton* first = game.Level(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isUnlocked);
  EXPECT_FALSE(first->coinImage->activeSelf());
  EXPECT_EQ(game.Text(first->headerText), "Arena");
  EXPECT_EQ(game.Text(first->highscoreText), "#-:   0");
  EXPECT_EQ(game.Text(first->worldRecordText), "-");
  LevelButton* second = game.Level(2);
  EXPECT_FALSE(second->isUnlocked);
  EXPECT_EQ(game.Text(second->coinText), "400");
  // Compared with the button's own locked image rather than a fixed path, so new artwork in the
  // scene doesn't break the test.
  EXPECT_EQ(second->myImage->sprite.path, second->lockedImage.path);
  // A level behind conditions costs nothing.
  EXPECT_EQ(game.Text(game.Level(4)->coinText), "0");
  EXPECT_EQ(game.Text(game.Level(4)->headerText), "Normal");
}

TEST_F(LevelSelectionTest, TheConditionTextNamesOnlyTheUnmetGoalsInOrder) {
  Open([] {
    SavegameHandler::KilledEnemies(120);
    SavegameHandler::SetHighscore(1, 5000);
  });
  LevelButton* button = game.Level(4);
  // The flags say which conditions the level has at all: in the second row the score is far from
  // met, yet gets no line because its flag is off. The level and kill lines end in a line break
  // and the score line does not.
  struct Case {
    bool charLevel, kills, score;
    int requiredCharLevel;
    std::string expected;
  } cases[] = {
      {false, true, true, 1, "Creatures defeated: 120 / 10000\nTotal score: 5000 / 50000000"},
      {true, true, false, 2, "Reach character level 2\nCreatures defeated: 120 / 10000\n"},
      {true, false, true, 0, "Total score: 5000 / 50000000"},  // character level 0 of 0 holds
  };
  for (const Case& c : cases) {
    // All rows share one button, so each round sets every field again; a flag left over from the
    // row before would add a line.
    button->unlockViaCharacterLevel = c.charLevel;
    button->characterLevelToUnlock = c.requiredCharLevel;
    button->unlockViaKilledEnemies = c.kills;
    button->killedEnemiesAmountToUnlock = 10000;
    button->unlockViaScore = c.score;
    button->scoreToUnlock = 50000000;
    EXPECT_EQ(button->GenerateConditionalInfoText(), c.expected);
  }
}

TEST_F(LevelSelectionTest, ALockedConditionalLevelShowsItsGoalsWhenClicked) {
  Open();
  game.Click("Level 4");
  ASSERT_TRUE(game.Shows("Conditions Panel"));
  // The text ends in a line break because the level goal writes one even when no other goal
  // follows.
  EXPECT_EQ(game.Get<engine::UiText>("Goals")->text, "Reach character level 5\n");
  EXPECT_FALSE(game.Level(4)->isUnlocked);
  game.Click("Close Button");
  EXPECT_FALSE(game.Shows("Conditions Panel"));
}

TEST_F(LevelSelectionTest, ConditionsThatAlreadyHoldUnlockWhenThePageShowsAndTakeACoinPrice) {
  Open([] {
    SavegameHandler::AddCoins(900);
    SavegameHandler::KilledEnemies(800);
  });
  // Level 6 waits on page 2; it is created when that page is first shown.
  LevelButton* sixth = game.Level(6);
  ASSERT_NE(sixth, nullptr);
  // Set while the page is still hidden: the check that unlocks and charges runs when the page is
  // shown, so a later change would miss it.
  sixth->unlockViaCoin = true;
  sixth->cost = 300;
  game.Get<LevelSelectMenu>("Level Pages")->OnClickNext();
  EXPECT_TRUE(sixth->isUnlocked);
  EXPECT_TRUE(SavegameHandler::GetLevelUnlocked(6));
  // A new player has 100 coins: 100 + 900 - 300 = 700. The price is taken once, although nobody
  // clicked the level.
  EXPECT_EQ(SavegameHandler::GetCoins(), 700);
  EXPECT_TRUE(Sent("CustomEvent \"Level unlocked\" Level_Id=6"));
  EXPECT_FALSE(sixth->coinImage->activeSelf());
}

TEST_F(LevelSelectionTest, TheUnlockButtonIsPressableOnlyWhileThePlayerCanPay) {
  Open();
  game.Click("Level 2");  // 400 coins, the player has 100
  ASSERT_TRUE(game.Shows("Unlock Panel"));
  // Kept for the whole test: the panel uses the same button for each level, so its state has to be
  // set again at every opening.
  auto* unlock = game.Get<engine::UiButton>("Unlock Button");
  EXPECT_EQ(game.Get<engine::UiText>("Cost")->text, "400");
  EXPECT_FALSE(unlock->interactable);
  // Clicks in spite of the disabled state, to show that the button itself refuses and not only its
  // looks.
  unlock->Click();
  EXPECT_FALSE(game.Level(2)->isUnlocked);

  SavegameHandler::AddCoins(400);
  // Clicked again so that the panel is filled with the new balance: 100 + 400 = 500 coins now
  // cover the price of 400 and leave 100 after the purchase.
  game.Click("Level 2");
  EXPECT_TRUE(unlock->interactable);
  unlock->Click();
  EXPECT_FALSE(game.Shows("Unlock Panel"));
  EXPECT_TRUE(game.Level(2)->isUnlocked);
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  EXPECT_EQ(game.Level(2)->myImage->sprite.path, game.Level(2)->unlockedImage.path);
  // Opened for a dearer level afterwards, the same button is unpressable again.
  game.Get<LevelSelectMenu>("Level Pages")->OnClickNext();
  game.Click("Level 5");
  EXPECT_FALSE(unlock->interactable);
}

TEST_F(LevelSelectionTest, AnUnlockedLevelStartsInItsModeFromThePlayPanel) {
  Open();
  // Starts from a different mode, so finding Arena afterwards proves that the click on the level
  // set it.
  GameHandler::SetLevelMode(LevelMode::Escape);
  game.Click("Level 1");
  ASSERT_TRUE(game.Shows("Play Panel"));
  EXPECT_EQ(GameHandler::GetLevelMode(), LevelMode::Arena);
  EXPECT_EQ(game.Get<engine::UiText>("Mode Description")->text, game.Level(1)->levelModeArenaDescriptionText);
  // Without this check two empty texts would pass the comparison above.
  EXPECT_NE(game.Level(1)->levelModeArenaDescriptionText, "");
  game.Click("Play Button");
  EXPECT_EQ(*GameHandler::selectedLevel, 1);
  EXPECT_EQ(*GameHandler::selectedLevelDifficulty, 1);
  EXPECT_TRUE(Sent("LevelStart levelName=1"));
  // The scene is named after the level's number, so level 1 loads scene "1".
  EXPECT_TRUE(game.StepUntilScene("1"));
}

TEST_F(LevelSelectionTest, PagesWrapAroundBothWays) {
  Open();
  engine::GameObject* first = game.Find("Page 1");
  engine::GameObject* second = game.Find("Page 2");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  // With two pages both directions lead to the other one, so the test needs three steps: back from
  // 1 wraps to 2, forward wraps to 1, and forward again goes to 2.
  game.Click("Previous Page");
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FALSE(first->activeSelf());
  game.Click("Next Page");
  game.Click("Next Page");
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FALSE(first->activeSelf());
}

// Built in code: three pages, and a single page whose arrows do nothing.
TEST_F(LevelSelectionTest, ThreePagesWrapAndASinglePageSwitchesItsArrowsOff) {
  Open();
  engine::World& world = game.engine->world();
  auto page = [&](const char* name, bool active) {
    engine::GameObject* o = world.CreateObject(name);
    o->SetActive(active);
    return o;
  };
  engine::GameObject* a = page("A", true);
  engine::GameObject* b = page("B", false);
  engine::GameObject* c = page("C", false);
  engine::GameObject* host = world.CreateObject("Pages");
  // The object stays inactive while the component is added and filled, so the menu first becomes
  // active with its page list complete. The single-page menu below is built the same way.
  host->SetActive(false);
  auto* pages = host->AddComponent<LevelSelectMenu>();
  pages->levelPanels = {engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(b),
                        engine::Ref<engine::GameObject>(c)};
  host->SetActive(true);
  // From the first of three pages, back must lead to C and not B, which two pages couldn't tell
  // apart; forward from C then wraps to A.
  pages->OnClickPrevious();
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  pages->OnClickNext();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());

  engine::GameObject* single = world.CreateObject("Single");
  single->SetActive(false);
  auto* arrow = world.CreateObject("Arrow")->AddComponent<engine::UiButton>();
  auto* lonely = single->AddComponent<LevelSelectMenu>();
  lonely->levelPanels = {engine::Ref<engine::GameObject>(page("Only", true))};
  // Has to be connected before the object is activated: the test expects the arrow to be off
  // straight after that, with no click in between.
  lonely->nextButton = engine::Ref<engine::UiButton>(arrow);
  single->SetActive(true);
  EXPECT_FALSE(arrow->interactable);
  lonely->OnClickNext();
  // Wrapping from the only page leads back to itself, so it must not end up hidden by its own
  // switch.
  EXPECT_TRUE(lonely->levelPanels[0]->activeSelf());
}

TEST(LevelButtonsWithoutTheirScenes, HideThemselves) {
  aw_startup_test::StartUpGame game(aw_startup_test::FreshDataFolder("aw-menu-unlisted"), "http://127.0.0.1:9/v2");
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  // Asks the project settings whether a scene named after the level is listed, so the test follows
  // the settings instead of fixing which levels exist.
  auto listed = [](int level) {
    return engine::ProjectSettings::Current().SceneIndex(std::to_string(level)).has_value();
  };
  for (int level = 1; level <= 8; ++level) {
    engine::GameObject* button = game.Find("Level " + std::to_string(level));
    ASSERT_NE(button, nullptr) << level;
    // For levels 5 to 8 only the button's existence is checked.
    if (level <= 4) {
      EXPECT_EQ(button->activeSelf(), listed(level)) << level;  // page 1 is the one shown
    }
  }
  // Makes sure that not all the buttons are hidden, which the loop would accept if no level scene
  // were listed.
  EXPECT_TRUE(game.Find("Level 1")->activeSelf());
}

}  // namespace

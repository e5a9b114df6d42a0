// The pause menu of a real level and of the tutorial, played by keys: it opens with
// the focus on its first button, tries the level again like the game-over menu,
// and in the tutorial skips it for the main menu with the tutorial marked done.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KeyboardPlayer.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiButton.h"
#include "game/persistence/SavegameHandler.h"
#include "game/session/GameHandler.h"
#include "tests/startup/StartUpGame.h"

using TavrelGames::Aerowisp::Data::GameHandler;
using TavrelGames::Aerowisp::Data::SavegameHandler;

namespace {

// One data folder lasts for the whole test while games come and go on it, so a second Start sees
// what the first one saved. The keyboard player works on the game's engine and is declared after
// it, which makes it go first on destruction.
struct PauseMenuKeysTest : ::testing::Test {
  PauseMenuKeysTest() { engine::Platform::SetSystemLanguage("en"); }
  // The language is set through a static call and outlives the fixture, so a test that stops while
  // it is German must not pass that on.
  ~PauseMenuKeysTest() override { engine::Platform::SetSystemLanguage("en"); }

  void Start(const std::string& scene) {
    // The keyboard player goes before the game whose engine it was given.
    keys.reset();
    game.reset();  // one engine at a time
    game = std::make_unique<aw_startup_test::StartUpGame>(data, "http://127.0.0.1:9/v2");
    keys = std::make_unique<aw_test::KeyboardPlayer>(*game->engine);
    game->Start(scene);
    game->StepSeconds(1);
  }
  std::string Focused() const { return keys->focused() ? keys->focused()->gameObject().name() : "<nothing>"; }
  bool Paused() const {
    // A scene without a pause menu counts as not paused.
    engine::GameObject* menu = game->Find("PauseMenu");
    return menu && menu->activeInHierarchy();
  }
  std::string Caption(const std::string& button) const { return game->Get<engine::UiButton>(button)->label; }

  // Made fresh once per test, not once per Start; otherwise a restart could not show what reached
  // the disk.
  std::filesystem::path data = aw_startup_test::FreshDataFolder("aw-pause-keys");
  std::unique_ptr<aw_startup_test::StartUpGame> game;
  std::unique_ptr<aw_test::KeyboardPlayer> keys;
};

}  // namespace

TEST_F(PauseMenuKeysTest, POpensTheMenuWithTheFocusOnResumeAndTheArrowsGoOnFromThere) {
  Start("1");
  keys->Press(SDLK_p);
  ASSERT_TRUE(Paused());
  EXPECT_EQ(Focused(), "ResumeButton") << "visible at once";
  keys->Press(SDLK_DOWN);
  EXPECT_EQ(Focused(), "RetryButton");
  keys->Press(SDLK_DOWN);
  EXPECT_EQ(Focused(), "MainMenuButton");
  // The button must exist in a level too, merely inactive, as the result is used without a null
  // test.
  EXPECT_FALSE(game->Find("SkipTutorialButton")->activeInHierarchy()) << "a level is no tutorial";
  // Two steps up undo the two steps down, so Return lands on the resume button and closes the
  // menu.
  keys->Press(SDLK_UP);
  keys->Press(SDLK_UP);
  keys->Press(SDLK_RETURN);
  EXPECT_FALSE(Paused());
}

TEST_F(PauseMenuKeysTest, TryAgainSavesTheRunAndStartsTheLevelAfresh) {
  Start("1");
  // The savegame's coins and the run's coins are separate counts. Starting from 20 saved coins,
  // the 7 added to the run must give 28 - 1 = 27 after the retry, while the run's own count
  // returns to 0.
  const int32_t coinsBefore = SavegameHandler::GetCoins();
  GameHandler::AddCoin(7);
  // Compared by address only: a different player object means the level was loaded again.
  engine::GameObject* player = GameHandler::PlayerObject.get();
  keys->Press(SDLK_p);
  keys->Press(SDLK_DOWN);
  ASSERT_EQ(Focused(), "RetryButton");
  keys->Press(SDLK_RETURN);
  ASSERT_TRUE(game->StepUntil([&] { return GameHandler::PlayerObject && GameHandler::PlayerObject.get() != player; }))
      << "the level loads again";
  EXPECT_EQ(game->Scene(), "1");
  EXPECT_EQ(SavegameHandler::GetCoins(), coinsBefore + 7) << "the run's coins are kept, as after a game over";
  EXPECT_EQ(GameHandler::GetCollectedCoins(), 0);
  // Gives the new run time to move its clock, which would stay at 0 if the pause had survived the
  // reload.
  game->StepSeconds(0.5f);
  EXPECT_FALSE(Paused());
  EXPECT_GT(GameHandler::Instance()->timeCounter, 0) << "the new run is not frozen";
}

TEST_F(PauseMenuKeysTest, TheTutorialsMenuSkipsItForTheMainMenuAndRemembersItIsDone) {
  Start("Tutorial");
  ASSERT_FALSE(SavegameHandler::PlayedTutorial());
  keys->Press(SDLK_ESCAPE);
  ASSERT_TRUE(Paused());
  EXPECT_FALSE(game->Find("MainMenuButton")->activeInHierarchy()) << "skipping is the way to the menu here";
  // The route to the skip button is found from a walk over the focusable buttons, so the test does
  // not depend on how many key presses it takes.
  const aw_test::KeyboardPlayer::FocusMap map = keys->Walk();
  ASSERT_TRUE(keys->GoTo(map, game->Get<engine::UiButton>("SkipTutorialButton")));
  keys->Press(SDLK_RETURN);
  ASSERT_TRUE(game->StepUntilScene("MainMenu"));

  // Starting again builds a new game on the same folder, so the flag has to come from the saved
  // data.
  Start("Blank");
  EXPECT_TRUE(SavegameHandler::PlayedTutorial()) << "the savegame on disk has the tutorial done";
}

TEST_F(PauseMenuKeysTest, TheNewButtonsSpeakGermanAndEnglish) {
  struct Case {
    const char* language;
    const char* retry;
    const char* skip;
  };
  // The language is set before Start, so each round builds its game with it already in place. The
  // trace names the language in a failure.
  for (const Case& c : {Case{"de", "Nochmal", "Tutorial überspringen"}, Case{"en", "Try again", "Skip tutorial"}}) {
    SCOPED_TRACE(c.language);
    engine::Platform::SetSystemLanguage(c.language);
    Start("Tutorial");
    keys->Press(SDLK_p);
    game->StepSeconds(0.2f);
    EXPECT_EQ(Caption("RetryButton"), c.retry);
    EXPECT_EQ(Caption("SkipTutorialButton"), c.skip);
  }
}

// The main menu's own jobs: the identity request retried while the player has
// none, and free coins for a watched video once per visit.

#include <gtest/gtest.h>

#include <string>

#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"
#include "MenuGame.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/UiModule.h"
#include "game/ui/menu/MainMenu.h"
#include "game/ui/settings/SettingsMenu.h"
#include "game/ui/shop/CurrencyDisplay.h"

using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::CurrencyDisplay;

namespace {

// The wait ends as soon as the savegame holds an identity, so the checks below run against a
// player who has just been registered.
TEST(MainMenu, AnUnregisteredPlayerGetsAnIdentityAndTheRetryStops) {
  testing_api::LocalApiServer server;
  aw_menu_test::MenuGame game(server.BaseUrl());
  game.Start("MainMenu");
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::IsUserRegistered(); }));
  // The default name is built from the id: user 7 is called "Aerowisp7".
  EXPECT_EQ(SavegameHandler::GetUsername(), "Aerowisp" + std::to_string(SavegameHandler::GetUserId()));
  // This asks the server's store directly, without the game in between, so an id that existed only
  // in the savegame would not pass.
  EXPECT_EQ(server.Store().SetName(SavegameHandler::GetUserId(), "MenuProbe"), apiserver::ApiStore::SetNameResult::Stored)
      << "the server knows the id";
  EXPECT_FALSE(game.Only<MainMenu>()->IsCallPending("TryToConnectToServer"));
}

TEST(MainMenu, WithoutAUsableAnswerTheIdentityIsAskedForAgainEveryThirtySeconds) {
  testing_peer::TestPeer peer;  // answers "ok", which is no identity
  aw_menu_test::MenuGame game(peer.Url("/any"));
  // Counts over everything the peer has seen since the start and picks out the identity requests
  // by their target, so other requests from the menu do not disturb the numbers.
  const auto asked = [&] {
    int count = 0;
    for (const auto& request : peer.Seen()) count += request.target.find("getid") != std::string::npos;
    return count;
  };
  game.Start("MainMenu");
  ASSERT_TRUE(game.StepUntil([&] { return asked() == 1; }));
  // Read only once the first request has been seen, which can be slightly after it was sent. The
  // measured gap may therefore fall a little short of 30 seconds, and the bound of 29.9 allows for
  // that.
  const double first = engine::Time::TimeSinceStart();
  // 25 seconds stay clear of the 30-second interval, so a second request by now would be too
  // early. About 5 seconds are left for the wait that follows.
  game.StepSeconds(25);
  EXPECT_EQ(asked(), 1);
  ASSERT_TRUE(game.StepUntil([&] { return asked() == 2; }));
  EXPECT_GE(engine::Time::TimeSinceStart() - first, 29.9);
  EXPECT_FALSE(SavegameHandler::IsUserRegistered());
  // The second useless answer must leave the next attempt scheduled, or the player would stay
  // without an identity for the rest of the visit.
  EXPECT_TRUE(game.Only<MainMenu>()->IsCallPending("TryToConnectToServer"));
}

TEST(MainMenu, AWatchedVideoGrantsFiveHundredCoinsOncePerVisit) {
  aw_menu_test::MenuGame game;
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  auto* display = game.Only<CurrencyDisplay>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->currentAmount, 100);
  game.Click("Free Coins Button");
  // 100 coins from the fresh savegame plus 500 for the video. The balance and the number on the
  // display are checked apart, because the display lags behind.
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::GetCoins() == 600; }));
  EXPECT_FALSE(game.Get<engine::UiButton>("Free Coins Button")->interactable);
  // The display counts up to the new balance.
  ASSERT_TRUE(game.StepUntil([&] { return display->currentAmount == 600; }));
  EXPECT_EQ(display->amountText->text, "600");
  // A new visit offers it again.
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  // The button is looked up again, since the one checked above belongs to the earlier visit.
  EXPECT_TRUE(game.Get<engine::UiButton>("Free Coins Button")->interactable);
}

TEST(MainMenu, TheFreeCoinsVideoSpeaksThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* caption;
    const char* countdown;
    const char* close;
  };
  for (const Case& c : {Case{"de", "Werbung", "Belohnung in 5 s", "Schließen"},
                        Case{"en", "Advertisement", "Reward in 5 s", "Close"}}) {
    SCOPED_TRACE(c.language);
    // Set before the game is built, so that start-up code reading the system language already
    // finds it.
    engine::Platform::SetSystemLanguage(c.language);
    aw_menu_test::MenuGame game;
    game.Start("MainMenu");
    game.StepSeconds(0.2f);
    game.Click("Free Coins Button");
    // The texts are compared as soon as the advertisement appears, because the countdown is
    // expected at its first value of 5 s and further steps could move it on.
    ASSERT_TRUE(game.StepUntil([&] { return game.Shows("Advertisement"); }));
    engine::GameObject& advertisement = *game.FindActive("Advertisement");
    // The search starts at the advertisement, so a widget of the same name elsewhere in the menu
    // cannot be picked up by mistake.
    EXPECT_EQ(aw_test::FindInHierarchy(advertisement, "Caption")->GetComponent<engine::UiText>()->text, c.caption);
    EXPECT_EQ(aw_test::FindInHierarchy(advertisement, "Countdown")->GetComponent<engine::UiText>()->text, c.countdown);
    EXPECT_EQ(aw_test::FindInHierarchy(advertisement, "Close")->GetComponent<engine::UiButton>()->label, c.close);
  }
}

TEST(MainMenu, SettingsOpenFromTheMenuAndChangeTheNameThroughTheirOwnRegistrationPanel) {
  aw_menu_test::MenuGame game;
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  game.Click("Settings Button");
  auto* settings = game.Only<TavrelGames::Aerowisp::UI::SettingsMenu>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->gameObject().activeInHierarchy());
  // The panel whose answers the settings get is the one on screen, not the menu's identity requester.
  auto* names = settings->usernameRegistrationUI.get();
  ASSERT_NE(names, nullptr);
  EXPECT_NE(names, game.Only<MainMenu>()->usernameRegistrationUI.get());
  // Both must refer to one input field, otherwise the panel would judge a different text from the
  // one typed in the settings.
  EXPECT_EQ(names->nameInputField.get(), settings->nameInputField.get());
  // Checked through the hierarchy, as a button that is active itself is still invisible under an
  // inactive parent.
  EXPECT_TRUE(names->submitNameButton->gameObject().activeInHierarchy());
}

TEST(MainMenu, EscapeClosesThePopUpOnTopAndTheArrowsReachItsButtons) {
  aw_menu_test::MenuGame game;
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  engine::UiModule& ui = *engine::UiModule::Current();
  // Level 2 is still locked in a fresh savegame, so its button opens the unlock panel and not the
  // play panel.
  game.Click("Level 2");
  ASSERT_TRUE(game.Shows("Unlock Panel"));
  ui.MoveFocus({1, 0});
  ASSERT_NE(ui.focusedButton(), nullptr);
  // Either button of the panel will do, so its layout may change; focus on a menu button behind it
  // fails.
  EXPECT_TRUE(ui.focusedButton()->gameObject().name() == "Close Button" ||
              ui.focusedButton()->gameObject().name() == "Unlock Button")
      << "the panel keeps the focus: " << ui.focusedButton()->gameObject().name();
  ui.Cancel();
  game.StepSeconds(1 / 30.0f);
  EXPECT_FALSE(game.Shows("Unlock Panel"));
  // Nothing is open now: the arrows walk the menu itself, Enter presses.
  ui.MoveFocus({0, 1});
  ASSERT_NE(ui.focusedButton(), nullptr);
  game.Click("Upgrades Button");
  EXPECT_TRUE(game.Shows("CharacterImproveUi_V2"));
  ui.Cancel();
  game.StepSeconds(1 / 30.0f);
  EXPECT_FALSE(game.Shows("CharacterImproveUi_V2"));
}

}  // namespace

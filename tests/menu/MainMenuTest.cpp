// The main menu's own jobs: the identity request retried while the player has
// none, and free coins for a watched video once per visit.

#include <gtest/gtest.h>

#include <string>

#include "tests/api/LocalApiServer.h"
#include "tests/net/TestPeer.h"
#include "MenuGame.h"
#include "engine/time/Time.h"
#include "game/ui/menu/MainMenu.h"
#include "game/ui/shop/CurrencyDisplay.h"

using TavrelGames::Aerowisp::Data::SavegameHandler;
using TavrelGames::Aerowisp::UI::CurrencyDisplay;

namespace {

TEST(MainMenu, AnUnregisteredPlayerGetsAnIdentityAndTheRetryStops) {
  testing_api::LocalApiServer server;
  aw_menu_test::MenuGame game(server.BaseUrl());
  game.Start("MainMenu");
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::IsUserRegistered(); }));
  EXPECT_TRUE(server.Store().UserExists(SavegameHandler::GetUserId()));
  EXPECT_EQ(SavegameHandler::GetUsername(), "Aerowisp" + std::to_string(SavegameHandler::GetUserId()));
  EXPECT_FALSE(game.Only<MainMenu>()->IsCallPending("TryToConnectToServer"));
}

TEST(MainMenu, WithoutAUsableAnswerTheIdentityIsAskedForAgainEveryThirtySeconds) {
  testing_peer::TestPeer peer;  // answers "ok", which is no identity
  aw_menu_test::MenuGame game(peer.Url("/any"));
  const auto asked = [&] {
    int count = 0;
    for (const auto& request : peer.Seen()) count += request.target.find("getid") != std::string::npos;
    return count;
  };
  game.Start("MainMenu");
  ASSERT_TRUE(game.StepUntil([&] { return asked() == 1; }));
  const double first = engine::Time::TimeSinceStart();
  game.StepSeconds(25);
  EXPECT_EQ(asked(), 1);
  ASSERT_TRUE(game.StepUntil([&] { return asked() == 2; }));
  EXPECT_GE(engine::Time::TimeSinceStart() - first, 29.9);
  EXPECT_FALSE(SavegameHandler::IsUserRegistered());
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
  ASSERT_TRUE(game.StepUntil([] { return SavegameHandler::GetCoins() == 600; }));
  EXPECT_FALSE(game.Get<engine::UiButton>("Free Coins Button")->interactable);
  // The display counts up to the new balance.
  ASSERT_TRUE(game.StepUntil([&] { return display->currentAmount == 600; }));
  EXPECT_EQ(display->amountText->text, "600");
  // A new visit offers it again.
  game.Start("MainMenu");
  game.StepSeconds(0.2f);
  EXPECT_TRUE(game.Get<engine::UiButton>("Free Coins Button")->interactable);
}

}  // namespace

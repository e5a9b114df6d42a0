// The button shop from its packaged template: progress labels and next-level prices,
// the "at least" rule, the last overheat level, the statistics refresh after a
// purchase, levels changed elsewhere, and the indicator.

#include <gtest/gtest.h>

#include <string>

#include "ShopFixture.h"
#include "engine/ui/UiText.h"
#include "game/ui/StatsUI.h"
#include "game/ui/shop/CharacterImproveUI_V2.h"

namespace {

using namespace shop_test;
using TavrelGames::Aerowisp::UI::CharacterImproveUI_V2;
using TavrelGames::Aerowisp::UI::StatsUI;

// Drives the button shop by setting coins and skill levels in the savegame and then reading its
// labels and buttons. The panel is placed on the first call to Shop and kept for the rest of the
// test, so what a test sets before that call is what the shop first shows. Values changed behind
// its back later are picked up by Reopen, while a purchase made through a button refreshes the
// labels by itself.
class ButtonShopTest : public ShopFixture {
 protected:
  // Places the panel once and returns the same one afterwards, so references taken from it stay
  // usable across Reopen. A failure throws, because a function returning a reference has no null
  // to give back.
  CharacterImproveUI_V2& Shop() {
    if (!shop) {
      shop = Place("UI/Prefabs/CharacterImproveUi_V2").GetComponent<CharacterImproveUI_V2>();
      if (!shop) throw std::runtime_error("no button shop in the template");
      CharacterImproveUI_V2& s = *shop;
      // Checks the widget references up front, so an incomplete template stops the test with a
      // clear message instead of a null access in the middle of a check.
      for (bool set : {bool(s.closeButton), bool(s.myPanel), bool(s.buyHealthImprovementsButton),
                       bool(s.healthButtonCostText), bool(s.healthProgressInfo), bool(s.buyInvincibilityImprovementsButton),
                       bool(s.invincibilityButtonCostText), bool(s.invincibilityProgressInfo),
                       bool(s.buyDamageImprovementsButton), bool(s.damageButtonCostText), bool(s.damageProgressInfo),
                       bool(s.buyOverheatImprovementsButton), bool(s.overehatButtonCostText),
                       bool(s.overheatProgressInfo)})
        if (!set) throw std::runtime_error("the button shop's template leaves a widget unset");
    }
    return *shop;
  }
  void Reopen() {
    Shop().Close();
    Shop().Open();
  }

  CharacterImproveUI_V2* shop = nullptr;
};

TEST_F(ButtonShopTest, ANewCharacterSeesNoLevelsBoughtAndTheFirstPrices) {
  SetCoins(1000000);
  CharacterImproveUI_V2& s = Shop();
  // Levels are stored from 1 but shown as levels bought, so a new character at level 1 reads 0.
  // The highest overheat level is 25, which gives 24 to buy.
  const struct {
    const char* skill;
    engine::UiText& progress;
    engine::UiText& cost;
    std::string progressText, costText;
  } rows[] = {{"health", *s.healthProgressInfo, *s.healthButtonCostText, "0 / 99", "200"},
              {"shield", *s.invincibilityProgressInfo, *s.invincibilityButtonCostText, "0 / 99", "150"},
              {"damage", *s.damageProgressInfo, *s.damageButtonCostText, "0 / 99", "250"},
              {"overheat", *s.overheatProgressInfo, *s.overehatButtonCostText, "0 / 24", "2000"}};
  for (const auto& row : rows) {
    EXPECT_EQ(row.progress.text, row.progressText) << row.skill;
    EXPECT_EQ(row.cost.text, row.costText) << row.skill;
    EXPECT_TRUE(row.cost.gameObject().activeSelf()) << row.skill;
  }
  EXPECT_TRUE(s.buyHealthImprovementsButton->interactable);
  EXPECT_TRUE(s.buyOverheatImprovementsButton->interactable);
}

TEST_F(ButtonShopTest, TheBuyButtonIsPressableWithAtLeastTheNextLevelPrice) {
  // The shield's first level costs 150, so 150 is just enough and 149 is one short. The refusal
  // sits between two successes, so the button has to switch off and on again.
  const std::pair<int32_t, bool> cases[] = {{150, true}, {149, false}, {200, true}};
  for (auto [coins, pressable] : cases) {
    SetCoins(coins);
    Reopen();
    EXPECT_EQ(Shop().buyInvincibilityImprovementsButton->interactable, pressable) << coins << " coins";
  }
}

TEST_F(ButtonShopTest, TheLastOverheatLevelCostsTwentyFiveThousandAndThenThePriceIsHidden) {
  // Level 24 is one below the last and shows as 23 bought. It is set before the shop is first
  // placed, so no Reopen is needed for the first checks.
  SavegameHandler::SetOerheatLevel(24);
  SetCoins(24999);
  CharacterImproveUI_V2& s = Shop();
  EXPECT_FALSE(s.buyOverheatImprovementsButton->interactable);
  EXPECT_EQ(s.overheatProgressInfo->text, "23 / 24");

  SetCoins(25000);
  Reopen();
  ASSERT_TRUE(s.buyOverheatImprovementsButton->interactable);
  s.buyOverheatImprovementsButton->Click();

  EXPECT_EQ(SavegameHandler::GetCurrentOverheatLevel(), 25);
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  // A purchase hands its price to the coin display as a negative change, while the savegame's
  // coins have already dropped to 0.
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, -25000);
  EXPECT_FALSE(s.buyOverheatImprovementsButton->interactable);
  EXPECT_FALSE(s.overehatButtonCostText->gameObject().activeSelf()) << "the price is hidden at the maximum";
  EXPECT_EQ(s.overheatProgressInfo->text, "24 / 24");

  // With a million coins the price cannot be what keeps the button off, so only the maximum level
  // can.
  SetCoins(1000000);
  Reopen();
  EXPECT_FALSE(s.buyOverheatImprovementsButton->interactable) << "no coins buy a level past the maximum";
}

TEST_F(ButtonShopTest, AHealthPurchaseRaisesTheStatisticsAtOnce) {
  engine::GameObject& panel = *engine.world().CreateObject("Stats");
  auto& healthText = *panel.AddComponent<engine::UiText>();
  auto& stats = *panel.AddComponent<StatsUI>();
  stats.healthAmnountText = &healthText;
  stats.UpdateStats();
  // The baseline for the two purchases: each level adds 50 health, so the text goes from 100 to
  // 150 and then to 200.
  ASSERT_EQ(healthText.text, "100");

  SetCoins(500);
  // Links the hand-made statistics panel to the shop. UpdateStats is not called again by the test,
  // so the later texts must come from the purchase.
  Shop().statsUI = &stats;
  Shop().buyHealthImprovementsButton->Click();
  EXPECT_EQ(healthText.text, "150");
  // 500 coins less the 200 of the first level. The next level costs 300, which the second purchase
  // spends down to 0.
  EXPECT_EQ(SavegameHandler::GetCoins(), 300);
  EXPECT_EQ(Shop().healthProgressInfo->text, "1 / 99");
  EXPECT_EQ(Shop().healthButtonCostText->text, "300");
  EXPECT_EQ(Shop().healthPriceNextLevelResult, 300);
  EXPECT_TRUE(Shop().buyHealthImprovementsButton->interactable) << "300 coins left for the 300 of the next level";

  Shop().buyHealthImprovementsButton->Click();
  EXPECT_EQ(healthText.text, "200");
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  EXPECT_FALSE(Shop().buyHealthImprovementsButton->interactable);
}

TEST_F(ButtonShopTest, LevelsRaisedElsewhereArePricedWhenTheShopOpensAgain) {
  CharacterImproveUI_V2& s = Shop();
  SavegameHandler::SetDamageLevel(50);  // bought in the slider shop, say
  Reopen();
  EXPECT_EQ(s.damageButtonCostText->text, "6375");
  // Stored level 50 means 49 bought.
  EXPECT_EQ(s.damageProgressInfo->text, "49 / 99");
}

TEST_F(ButtonShopTest, AButtonLeftPressableWithoutTheCoinsBuysNothing) {
  SetCoins(100);
  // Forces the button on although the first damage level costs 250. The click then reaches the
  // purchase code, which has to check the coins itself, refuse, and switch the button off again.
  Shop().buyDamageImprovementsButton->interactable = true;
  Shop().buyDamageImprovementsButton->Click();
  EXPECT_EQ(SavegameHandler::GetCurrentDamageLevel(), 1);
  EXPECT_EQ(SavegameHandler::GetCoins(), 100);
  EXPECT_FALSE(Shop().buyDamageImprovementsButton->interactable);
}

TEST_F(ButtonShopTest, TheIndicatorShowsWhileAnyPurchaseIsPossible) {
  engine::GameObject& badge = *engine.world().CreateObject("Badge");
  Shop().charShopIndicator = &badge;
  // The middle case turns the badge on and the last one must turn it off again, so both directions
  // are covered.
  const std::pair<int32_t, bool> cases[] = {{149, false}, {150, true}, {100, false}};
  for (auto [coins, shown] : cases) {
    SetCoins(coins);
    Shop().CheckIfImprovementsArePossible();
    EXPECT_EQ(badge.activeSelf(), shown) << coins << " coins, the cheapest level costs 150";
  }
  // The last case left the badge hidden, so seeing it after Close proves that closing ran the
  // check.
  SetCoins(150);
  Shop().Close();  // closing checks too
  EXPECT_TRUE(badge.activeSelf());
}

}  // namespace

// The preview scenes: each shop over a stand-in menu with the coin display and a
// badge on the menu's upgrade button.

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/ui/UiText.h"
#include "game/ui/shop/CharacterImproveUI.h"
#include "game/ui/shop/CharacterImproveUI_V2.h"

namespace {

using namespace shop_test;
using TavrelGames::Aerowisp::UI::CharacterImproveUI;
using TavrelGames::Aerowisp::UI::CharacterImproveUI_V2;

class ShopPreviewTest : public ShopFixture {};

TEST_F(ShopPreviewTest, EachPreviewShowsItsShopWithTheCoinDisplayAndTheBadge) {
  SetCoins(150);  // the slider shop sells its first level for 1, the button shop for 150
  for (const char* scene : {"ShopPreview", "ShopPreviewV2"}) {
    engine.scenes().LoadSceneNow(scene);
    engine.StepFrames(2);
    engine::GameObject* badge = nullptr;
    if (auto* shop = engine.world().FindComponentOfType<CharacterImproveUI>()) {
      shop->Close();
      badge = shop->charShopIndicator.get();
    } else if (auto* shopV2 = engine.world().FindComponentOfType<CharacterImproveUI_V2>()) {
      shopV2->Close();
      badge = shopV2->charShopIndicator.get();
    }
    ASSERT_NE(badge, nullptr) << scene << ": a shop whose indicator is the menu's badge";
    EXPECT_TRUE(badge->activeSelf()) << scene;
    auto* coins = engine.world().FindComponentOfType<CurrencyDisplay>();
    ASSERT_NE(coins, nullptr) << scene;
    EXPECT_EQ(coins->amountText->text, "150") << scene;
  }
}

}  // namespace

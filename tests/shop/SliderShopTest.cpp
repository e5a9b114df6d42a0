// The slider shop from its packaged template: where each slider starts and what it
// prices, "MAX", the "at least" rule for the buy button, a purchase (coins, level,
// file, coin display), dragging by pointer, the explanations and the indicator.

#include <gtest/gtest.h>

#include <string>

#include "ShopFixture.h"
#include "engine/ui/UiModule.h"
#include "game/localization/Manager.h"
#include "game/persistence/IOHandler.h"
#include "game/persistence/Savegame.h"
#include "game/ui/shop/CharacterImproveUI.h"

namespace {

using namespace shop_test;
using TavrelGames::Utilities::IOHandler;
using TavrelGames::Aerowisp::Data::Savegame;
using TavrelGames::Aerowisp::UI::CharacterImproveUI;
using TavrelGames::Localization::Manager;

enum class Skill { Health, Invincibility, Damage, Overheat };

// The widgets are references and show the shop's present state, but price is a copy taken when
// RowOf ran. After moving a slider, read the price from the shop or call RowOf again.
struct Row {
  engine::UiSlider& slider;
  engine::UiText& label;
  engine::UiButton& buy;
  int32_t price;
};

class SliderShopTest : public ShopFixture {
 protected:
  // Creates the shop on first use, so a test can set levels and coins before the shop first reads
  // them. Later calls return the same shop.
  CharacterImproveUI& Shop() {
    if (!shop) {
      shop = Place("UI/Prefabs/CharacterImproveUi").GetComponent<CharacterImproveUI>();
      if (!shop) throw std::runtime_error("no slider shop in the template");
      // Checked once here, so that a template with an unset widget ends the test with a message
      // instead of a null access later.
      if (!shop->closeButton || !shop->improveInfoText || !shop->myPanel)
        throw std::runtime_error("the slider shop's template leaves a widget unset");
      // Called only for the exception it may throw; the rows are dropped. RowOf calls Shop()
      // again, which ends at once because the pointer is already set.
      for (Skill skill : {Skill::Health, Skill::Invincibility, Skill::Damage, Skill::Overheat}) RowOf(skill);
    }
    return *shop;
  }
  // Closing and opening again refreshes the shop, as the main menu does.
  void Reopen() {
    // On first use Shop() creates the shop here, so even a new shop goes through one closing and
    // one opening.
    Shop().Close();
    Shop().Open();
  }
  // Throws when the template leaves one of the skill's widgets unset.
  Row RowOf(Skill skill) {
    CharacterImproveUI& s = Shop();
    // Returns the widget itself, so that Row can bind its references, and throws before an unset
    // one is dereferenced.
    const auto set = [](auto& ref) -> auto& {
      if (!ref) throw std::runtime_error("the slider shop's template leaves a skill widget unset");
      return *ref;
    };
    switch (skill) {
      case Skill::Health:
        return {set(s.healthSlider), set(s.healthButtonText), set(s.buyHealthImprovementsButton), s.healthPriceResult};
      case Skill::Invincibility:
        return {set(s.invincibilitySlider), set(s.invincibilityButtonText), set(s.buyInvincibilityImprovementsButton),
                s.invincibilityPriceResult};
      case Skill::Damage:
        return {set(s.damageSlider), set(s.damageButtonText), set(s.buyDamageImprovementsButton), s.damagePriceResult};
      case Skill::Overheat:
        return {set(s.overheatSlider), set(s.overehatButtonText), set(s.buyOverheatImprovementsButton),
                s.overheatPriceResult};
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    throw std::logic_error("unknown skill");
  }

  // The level label under a row's slider.
  std::string TargetLevel(const char* row) {
    // The label is found by name at a fixed depth: shop, panel, row, widget. If the template nests
    // a row deeper or renames it, the search ends in the exception below.
    for (engine::GameObject* panel : Shop().gameObject().children())
      for (engine::GameObject* child : panel->children())
        if (child->name() == row)
          for (engine::GameObject* widget : child->children())
            if (widget->name() == "TargetLevel") return widget->GetComponent<engine::UiText>()->text;
    throw std::runtime_error(std::string("no level label in ") + row);
  }

  // Null until Shop() first runs; tests go through Shop() and do not read it directly.
  CharacterImproveUI* shop = nullptr;
};

// One saved level and the row it must produce. A price of -1 marks a skill at its maximum: no
// price is compared and the buy button must be unusable. movable is false once fewer than two
// targets remain.
struct StartCase {
  const char* what;
  void (*setLevel)(int32_t);
  Skill skill;
  int32_t level;
  float value;
  bool movable;
  std::string label;
  int32_t price;
};

TEST_F(SliderShopTest, EachSliderStartsOneAboveItsLevelAndShowsThePriceOrMax) {
  const StartCase cases[] = {
      {"new health", SavegameHandler::SetHealthLevel, Skill::Health, 1, 2, true, "1", 1},
      {"health 98", SavegameHandler::SetHealthLevel, Skill::Health, 98, 99, true, "7999", 7999},
      {"health 99: one target left", SavegameHandler::SetHealthLevel, Skill::Health, 99, 100, false, "8768", 8768},
      {"health 100", SavegameHandler::SetHealthLevel, Skill::Health, 100, 100, false, "MAX", -1},
      {"shield 99", SavegameHandler::SetInvincibilityLevel, Skill::Invincibility, 99, 100, false, "8768", 8768},
      {"damage 100", SavegameHandler::SetDamageLevel, Skill::Damage, 100, 100, false, "MAX", -1},
      {"new overheat", SavegameHandler::SetOerheatLevel, Skill::Overheat, 1, 2, true, "1146", 1146},
      {"overheat 24", SavegameHandler::SetOerheatLevel, Skill::Overheat, 24, 25, false, "26539", 26539},
      {"overheat 25", SavegameHandler::SetOerheatLevel, Skill::Overheat, 25, 25, false, "MAX", -1},
      {"overheat above its maximum (a foreign file)", SavegameHandler::SetOerheatLevel, Skill::Overheat, 40, 25,
       false, "MAX", -1},
  };
  // More than the dearest price in the table, 26539, so the buy button depends only on whether a
  // level is left to buy.
  SetCoins(1000000);
  for (const StartCase& c : cases) {
    // The level has to be stored before the shop reopens, because the refresh on opening reads it.
    // The slider then stands at level + 1, capped at the maximum: 98 gives 99, while 40 for
    // overheat gives 25.
    c.setLevel(c.level);
    Reopen();
    // Taken after reopening, since the row's price is a copy.
    const Row row = RowOf(c.skill);
    EXPECT_EQ(row.slider.value(), c.value) << c.what;
    EXPECT_EQ(row.slider.interactable, c.movable) << c.what;
    EXPECT_EQ(row.label.text, c.label) << c.what;
    if (c.price >= 0) {
      EXPECT_EQ(row.price, c.price) << c.what;
    }
    EXPECT_EQ(row.buy.interactable, c.price >= 0) << c.what << ": pressable unless at the maximum";
    // Puts the skill back to 1, so the next case differs from a new savegame in its own skill
    // only.
    c.setLevel(1);
  }
}

TEST_F(SliderShopTest, MovingTheSliderPricesEveryLevelUpToItAndItNeverGoesBelowTheNextLevel) {
  // Set before the first RowOf, which creates the shop and so fixes the level it starts from.
  SavegameHandler::SetHealthLevel(98);
  Row health = RowOf(Skill::Health);
  health.slider.SetValue(100);
  EXPECT_EQ(health.label.text, "16767");
  // Read from the shop because the price in the row was copied before the slider moved.
  EXPECT_EQ(Shop().healthPriceResult, 7999 + 8768);

  SavegameHandler::SetDamageLevel(10);
  Reopen();
  Row damage = RowOf(Skill::Damage);
  // 5 lies below the saved level 10. The slider has to return to 11 and the price has to cover the
  // single step from 10 to 11.
  damage.slider.SetValue(5);
  EXPECT_EQ(damage.slider.value(), 11) << "pushed back to level + 1";
  EXPECT_EQ(Shop().damagePriceResult, CharacterImproveUI::CalculatePrice(1, CharacterImproveUI::baseDamagePriceMuliplier, 10, 11));
}

TEST_F(SliderShopTest, TheBuyButtonIsPressableWithAtLeastThePrice) {
  // At level 99 the slider keeps its value from one opening to the next; the
  // button must still follow the coins.
  const struct {
    // The price from 98 to 99 is 7999: exactly that many coins suffice, one fewer does not. The
    // three cases at level 99 stay next to each other so that only the coins change between them.
    int32_t level, coins;
    bool pressable;
  } cases[] = {{98, 7999, true}, {98, 7998, false}, {98, 8000, true}, {98, 0, false},
               {99, 8767, false}, {99, 8768, true}, {99, 8767, false}};
  for (const auto& c : cases) {
    SavegameHandler::SetHealthLevel(c.level);
    SetCoins(c.coins);
    Reopen();
    EXPECT_EQ(RowOf(Skill::Health).buy.interactable, c.pressable) << "level " << c.level << ", " << c.coins << " coins";
  }
}

TEST_F(SliderShopTest, BuyingPaysStoresTheTargetSavesAndCountsTheCoinsDown) {
  // Enough for both levels at once: 7999 + 8768 = 16767, which leaves 3233.
  SetCoins(20000);
  SavegameHandler::SetHealthLevel(98);
  Row health = RowOf(Skill::Health);
  health.slider.SetValue(100);
  health.buy.Click();

  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), 100);
  EXPECT_EQ(SavegameHandler::GetCoins(), 20000 - 16767);
  // The coin display is handed the price as a negative amount; no frame has run since the click.
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, -16767);
  EXPECT_EQ(health.label.text, "MAX") << "refreshed after the purchase";
  EXPECT_FALSE(health.buy.interactable);
  EXPECT_EQ(Shop().improveInfoText->text, Manager::GetLocalizedValue("charImproveHealth"));

  // Read back from the file, not from the savegame in memory, so this holds only if the purchase
  // itself wrote to disk.
  const Savegame onDisk = IOHandler::LoadData("aer", "savegame", Savegame{}, ".xxx");
  EXPECT_EQ(onDisk.HealthLevel(), 100);
  EXPECT_EQ(onDisk.Currency(), 20000 - 16767);
}

TEST_F(SliderShopTest, AnOverheatPurchaseLeavesTheOtherSkillsAlone) {
  // Exactly the price from level 1 to 3, so the purchase must leave 0 coins.
  SetCoins(1146 + 1314);
  Row overheat = RowOf(Skill::Overheat);
  overheat.slider.SetValue(3);
  ASSERT_EQ(overheat.label.text, "2460");
  overheat.buy.Click();
  EXPECT_EQ(SavegameHandler::GetCurrentOverheatLevel(), 3);
  EXPECT_EQ(SavegameHandler::GetCoins(), 0);
  // After buying level 3 the slider offers the next one.
  EXPECT_EQ(overheat.slider.value(), 4);
  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), 1);
  EXPECT_FALSE(RowOf(Skill::Health).buy.interactable) << "no coins left, not even for 1";
}

TEST_F(SliderShopTest, AButtonLeftPressableWithoutTheCoinsBuysNothing) {
  SetCoins(8000);
  SavegameHandler::SetHealthLevel(98);
  Row health = RowOf(Skill::Health);
  health.slider.SetValue(100);  // 16767, not affordable
  // Forces the button on to get past the first check. The click must compare the coins with the
  // price again, here 8000 against 16767.
  health.buy.interactable = true;
  health.buy.Click();
  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), 98);
  EXPECT_EQ(SavegameHandler::GetCoins(), 8000);
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, 0);
}

TEST_F(SliderShopTest, AFingerOnTheTrackMovesTheSliderAndShowsThatSkillsExplanation) {
  SetCoins(0);
  engine.StepFrames(1);
  Row shield = RowOf(Skill::Invincibility);
  const engine::CanvasRect track = shield.slider.Rect();
  engine::UiModule& ui = *engine::UiModule::Current();
  // Points one unit inside each end of the track, at half its height, so that the pointer hits the
  // slider and reaches its outermost values.
  const engine::Vec2 left{track.x + 1, track.y + track.h / 2}, right{track.x + track.w - 1, track.y + track.h / 2};
  ui.PointerDown(left);
  ui.PointerMove(right);
  ui.PointerUp(right);
  // The whole way from level 1 to 100 is priced at 100000 even with no coins; only the buy button
  // reacts to the empty purse.
  EXPECT_EQ(shield.slider.value(), 100);
  EXPECT_EQ(shield.label.text, "100000");
  EXPECT_EQ(TargetLevel("InvincibilityRow"), "Level 100");
  EXPECT_FALSE(shield.buy.interactable);
  EXPECT_EQ(Shop().improveInfoText->text, Manager::GetLocalizedValue("charImproveInvincibility"));
  // Without this the comparison above would also hold if the key were missing, since both sides
  // would be the same not-found text.
  EXPECT_NE(Shop().improveInfoText->text, Manager::kNotFound);

  ui.PointerDown(left);  // dragged below the next level it comes back to it
  ui.PointerUp(left);
  EXPECT_EQ(shield.slider.value(), 2);
  EXPECT_EQ(shield.label.text, "1");
  EXPECT_EQ(TargetLevel("InvincibilityRow"), "Level 2");
}

TEST_F(SliderShopTest, ATargetNoLongerAboveTheLevelIsNotSold) {
  SetCoins(50000);
  SavegameHandler::SetHealthLevel(50);
  Row health = RowOf(Skill::Health);
  // The target 80 is chosen while the saved level is 50. Once the level is 90, selling that target
  // would take coins and lower the level.
  health.slider.SetValue(80);
  SavegameHandler::SetHealthLevel(90);  // raised in the other shop while this one was open
  health.buy.Click();
  EXPECT_EQ(SavegameHandler::GetCurrentHealthLevel(), 90);
  EXPECT_EQ(SavegameHandler::GetCoins(), 50000);
  EXPECT_EQ(health.slider.value(), 91) << "refreshed from the new level";
}

TEST_F(SliderShopTest, TheIndicatorShowsWhileAnyPurchaseIsPossible) {
  engine::GameObject& badge = *engine.world().CreateObject("Badge");
  // Takes the place of the menu's badge, which the shop switches on and off through this
  // reference.
  Shop().charShopIndicator = &badge;
  // With three skills at their maximum only overheat can light the badge, and its first step costs
  // 1146.
  SavegameHandler::SetHealthLevel(100);
  SavegameHandler::SetInvincibilityLevel(100);
  SavegameHandler::SetDamageLevel(100);
  // The order makes the badge go on and then off again, so both changes are seen.
  const std::pair<int32_t, bool> cases[] = {{1145, false}, {1146, true}, {0, false}};
  for (auto [coins, shown] : cases) {
    SetCoins(coins);
    Shop().CheckIfImprovementsArePossible();
    EXPECT_EQ(badge.activeSelf(), shown) << coins << " coins, only overheat (1146) left to buy";
  }
  // The last case left the badge off, so it can only be on below if Close ran the check itself.
  SetCoins(5000);
  Shop().Close();  // closing checks too
  EXPECT_TRUE(badge.activeSelf());
}

}  // namespace

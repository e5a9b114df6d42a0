// The coin display: the step size (lowest non-zero digit first), one step every
// 10 frames, changes it never counts, and displays that share one pending change.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/ui/UiText.h"

namespace {

using namespace shop_test;

// Covers the coin display in two parts: the step calculation alone, without a scene, and then
// displays placed from their template while frames are stepped. Pending changes sit in one static
// amount shared by the displays. Every ten frames an active display asks CountStep for a step,
// adds it to its own number and takes it off that amount. The savegame's coins are read when a
// display becomes active and are not what it counts towards.
TEST(CurrencyDisplayStepTest, TheStepIsTheUnitOfTheLowestNonZeroDigit) {
  // The step keeps the sign of the change: for -2500 the lowest non-zero digit is in the hundreds,
  // giving -100. Units go no higher than a million, so ten million yields 0. The smallest int32_t
  // is written as a subtraction because its digits alone do not fit an int.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},           {7, 1},          {-7, -1},         {120, 10},      {500, 100},     {-2500, -100},
      {-2000, -1000},   {1000000, 1000000}, {12000000, 1000000}, {10000000, 0}, {-30000000, 0}, {10000001, 1},
      {2147483647, 1},  {-2147483647 - 1, -1}};
  for (auto [change, step] : cases) EXPECT_EQ(CurrencyDisplay::CountStep(change), step) << "change " << change;
}

class CurrencyDisplayTest : public ShopFixture {
 protected:
  // Each call places a further display, so a test keeps the reference and calls again only when it
  // wants a second one.
  CurrencyDisplay& Display() {
    auto* display = Place("UI/Prefabs/CurrencyDisplay").GetComponent<CurrencyDisplay>();
    if (!display || !display->amountText) throw std::runtime_error("no coin display in the template");
    return *display;
  }
  static std::string Shown(const CurrencyDisplay& display) { return display.amountText->text; }
  // What the display shows after each block of 10 frames.
  std::vector<std::string> CountedOver(CurrencyDisplay& display, int steps) {
    std::vector<std::string> shown;
    for (int i = 0; i < steps; ++i) {
      engine.StepFrames(CurrencyDisplay::framesPerStep);
      shown.push_back(Shown(display));
    }
    return shown;
  }
};

TEST_F(CurrencyDisplayTest, APurchaseCountsDownTheLowestDigitFirstOneStepInTenFrames) {
  SetCoins(3000);
  CurrencyDisplay& display = Display();
  EXPECT_EQ(Shown(display), "3000") << "shows the savegame's coins when it becomes active";
  engine.StepFrames(1);  // the display's first frame

  SetCoins(500);
  CurrencyDisplay::AddAmountOverTime(-2500);
  // Eight frames, which with the one stepped above make nine. The next single frame is the tenth
  // and brings the first step.
  engine.StepFrames(CurrencyDisplay::framesPerStep - 2);
  EXPECT_EQ(Shown(display), "3000") << "no step before the tenth frame";
  engine.StepFrames(1);
  EXPECT_EQ(Shown(display), "2900");
  // After the first step -2400 is pending: four steps of 100 leave -2000, two of 1000 finish it,
  // and the last block changes nothing.
  EXPECT_EQ(CountedOver(display, 7), (std::vector<std::string>{"2800", "2700", "2600", "2500", "1500", "500", "500"}));
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, 0);
  EXPECT_EQ(display.currentAmount, SavegameHandler::GetCoins());
}

TEST_F(CurrencyDisplayTest, FreeCoinsCountUp) {
  CurrencyDisplay& display = Display();
  CurrencyDisplay::AddAmountOverTime(510);
  // From 100 coins, 510 gives one step of 10, then five of 100, and then rests at 610.
  EXPECT_EQ(CountedOver(display, 7), (std::vector<std::string>{"110", "210", "310", "410", "510", "610", "610"}));
}

TEST_F(CurrencyDisplayTest, AChangeOfTenMillionIsNeverCounted) {
  CurrencyDisplay& display = Display();
  CurrencyDisplay::AddAmountOverTime(10000000);
  // Thirty step intervals pass, but the step for this amount is 0, so neither the text nor the
  // pending change moves.
  engine.StepFrames(300);
  EXPECT_EQ(Shown(display), "100");
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, 10000000);
}

TEST_F(CurrencyDisplayTest, ADisplayShownWhileCountingStartsAtTheSavegameAndCountsTheRest) {
  CurrencyDisplay& first = Display();
  SetCoins(1300);
  CurrencyDisplay::AddAmountOverTime(1200);
  engine.StepFrames(2 * CurrencyDisplay::framesPerStep);  // two steps of 100 counted, 1000 left
  EXPECT_EQ(Shown(first), "300");
  first.gameObject().SetActive(false);

  CurrencyDisplay& second = Display();
  // The savegame's 1300 already holds the whole gift. The 1000 still pending is then counted on
  // top in one step, which gives 2300.
  EXPECT_EQ(Shown(second), "1300");
  engine.StepFrames(CurrencyDisplay::framesPerStep);
  EXPECT_EQ(Shown(second), "2300") << "the rest of the earlier change is still counted";
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, 0);
}

TEST_F(CurrencyDisplayTest, TwoActiveDisplaysEachTakeTheirOwnStepsFromTheSharedChange) {
  CurrencyDisplay& a = Display();
  CurrencyDisplay& b = Display();
  CurrencyDisplay::AddAmountOverTime(4);
  engine.StepFrames(5 * CurrencyDisplay::framesPerStep);
  // Only the sum is checked, since the split depends on which display takes a step. Both start at
  // 100 and together take the 4, one unit at a time.
  EXPECT_EQ(a.currentAmount + b.currentAmount, 2 * 100 + 4);
  EXPECT_EQ(*CurrencyDisplay::amountToAddOverTime, 0);
}

}  // namespace

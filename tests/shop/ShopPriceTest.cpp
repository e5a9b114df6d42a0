// The two price rules: the slider shop's geometric sums in single precision and the
// button shop's linear next-level price.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <limits>

#include "game/ui/shop/CharacterImproveUI.h"
#include "game/ui/shop/CharacterImproveUI_V2.h"

namespace {

using TavrelGames::Aerowisp::UI::CharacterImproveUI;
using TavrelGames::Aerowisp::UI::CharacterImproveUI_V2;

// The price expected for going from level start to level end. The end level itself adds no term:
// 98 to 100 sums the terms for 98 and 99 only.
struct PriceCase {
  const char* what;
  int32_t base;
  float multiplier;
  int32_t start, end, price;
};

constexpr float kSkill = CharacterImproveUI::baseHealthPriceMuliplier;
constexpr float kOverheat = CharacterImproveUI::baseOverheatPriceMuliplier;

TEST(ShopPriceTest, GeometricPricesSumTheTruncatedSinglePrecisionTerms) {
  // Each term is base times the multiplier to the power of a level, cut to a whole number before
  // it is added. Overheat from 1 to 3 therefore costs 1146 + 1314 = 2460, the same as buying the
  // two levels one by one.
  const PriceCase cases[] = {
      {"health 1 -> 2", 1, kSkill, 1, 2, 1},
      {"health 98 -> 99", 1, kSkill, 98, 99, 7999},
      {"health 99 -> 100", 1, kSkill, 99, 100, 8768},
      {"health 98 -> 100", 1, kSkill, 98, 100, 7999 + 8768},
      {"all 99 health levels", 1, kSkill, 1, 100, 100000},
      {"overheat 1 -> 2", 1000, kOverheat, 1, 2, 1146},
      {"overheat 2 -> 3", 1000, kOverheat, 2, 3, 1314},
      {"overheat 24 -> 25", 1000, kOverheat, 24, 25, 26539},
      {"all 24 overheat levels", 1000, kOverheat, 1, 25, 200000},
      {"same level", 1, kSkill, 5, 5, 0},
      {"end below start", 1000, kOverheat, 7, 3, 0},
      // 1.13f * 100 rounds to 113 in single precision; in double it is 112.99999...
      {"single-precision product", 100, 1.13f, 1, 2, 113},
      {"single-precision product at 1.14", 100, 1.14f, 1, 2, 114},
      {"a price no 32-bit number holds", 1000, kOverheat, 1, 200, std::numeric_limits<int32_t>::max()},
  };
  for (const PriceCase& c : cases)
    EXPECT_EQ(CharacterImproveUI::CalculatePrice(c.base, c.multiplier, c.start, c.end), c.price) << c.what;
}

// A level from a hostile savegame far below 1: every term down there is cut to 0,
// so the price is that of the whole terms alone, and it comes at once.
TEST(ShopPriceTest, APriceFromTheLowestLevelIsTheSumOfItsWholeTermsAndComesAtOnce) {
  // The expected sum is built term by term. Both multipliers are above 1, so powers far below 0
  // shrink towards nothing and starting at -2000 loses no whole coin. With base 1 even the power
  // -1 is cut to 0.
  for (const auto& [base, multiplier] : {std::pair{1, kSkill}, std::pair{1000, kOverheat}}) {
    int64_t whole = 0;
    for (int32_t k = -2000; k < 3; ++k) whole += int32_t(std::pow(multiplier, float(k)) * float(base));
    const auto start = std::chrono::steady_clock::now();
    // From the lowest 32-bit level a plain loop would take over two billion steps, which the time
    // limit below rules out.
    EXPECT_EQ(CharacterImproveUI::CalculatePrice(base, multiplier, std::numeric_limits<int32_t>::min(), 3), whole);
    EXPECT_EQ(CharacterImproveUI::CalculatePrice(base, multiplier, -2000, 3), whole);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "base " << base;
  }
}

TEST(ShopPriceTest, TheNextLevelCostsOneMoreThanTheLevelTimesTheBasePrice) {
  using V2 = CharacterImproveUI_V2;
  // The price is (level + 1) * base, so level 24 with base 1000 gives 25 * 1000 = 25000. In the
  // last case level + 1 alone would overflow 32 bits, and the result has to stop at the largest
  // number.
  const struct {
    int32_t level, base, price;
  } cases[] = {{1, V2::baseHealthPrice, 200},          {1, V2::baseInvincibilityPrice, 150},
               {1, V2::baseDamagePrice, 250},          {1, V2::baseOerheatPrice, 2000},
               {24, V2::baseOerheatPrice, 25000},      {99, V2::baseHealthPrice, 10000},
               {std::numeric_limits<int32_t>::max(), V2::baseDamagePrice, std::numeric_limits<int32_t>::max()}};
  for (const auto& c : cases)
    EXPECT_EQ(V2::NextLevelPrice(c.level, c.base), c.price) << "level " << c.level << ", base " << c.base;
}

}  // namespace

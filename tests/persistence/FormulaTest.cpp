// Upgrade and enemy formulas against the design table.

#include <gtest/gtest.h>


#include "engine/platform/Platform.h"
#include "game/core/Util.h"
#include "game/persistence/InternalGameSettings.h"

namespace {

using TavrelGames::Aerowisp::Data::InternalGameSettings;
using TavrelGames::Utilities::Util;

// Health is 50 x level + 50 in these rows (level 10: 550) and invincibility 5 + level / 4 (level
// 10: 7.5). The shoot value follows 5 x 1.092^level, so level 2 gives 5.9623, and unlimited
// shooting 5 x 1.045^level, so level 2 gives 5.4601.
TEST(Formulas, PlayerValuesPerLevel) {
  struct Row {
    int level, health;
    float invincibility, shoot, unlimited, tolerance;
  };
  // Values as the design table shows them; tolerance is half a unit of the last digit shown.
  const Row rows[] = {{1, 100, 5.25f, 5.46f, 5.225f, 0.0005f},   {2, 150, 5.5f, 5.9623f, 5.4601f, 0.00005f},
                      {10, 550, 7.5f, 12.0558f, 7.7648f, 0.00005f}, {25, 1300, 11.25f, 45.1373f, 15.0272f, 0.00005f},
                      {100, 5050, 30.0f, 33207.34f, 407.94f, 0.005f}};
  for (const Row& row : rows) {
    EXPECT_EQ(InternalGameSettings::GetHealthValueForLevel(row.level), row.health);
    // Quarters are exact in binary, so this column needs no tolerance from the table, unlike the
    // two rounded ones below.
    EXPECT_FLOAT_EQ(InternalGameSettings::GetInvincibilityTimeForLevel(row.level), row.invincibility);
    EXPECT_NEAR(InternalGameSettings::GetShootValueForLevel(row.level), row.shoot, row.tolerance) << row.level;
    EXPECT_NEAR(InternalGameSettings::GetUnlimitedShootingTmeForLevel(row.level), row.unlimited, row.tolerance)
        << row.level;
  }
  // 5 x 1.092^10 is about 12.056, the shoot value of level 10, but this function returns the whole
  // number 12.
  EXPECT_EQ(InternalGameSettings::CalculateValueViaRaisingPowerOf(1.092f, 10.0f, 5), 12);
  // 50 x level wraps like the 32-bit value it is.
  EXPECT_EQ(InternalGameSettings::GetHealthValueForLevel(50000000), int32_t(uint32_t(2500000050u)));
}

TEST(Formulas, EnemyHealthAndDamage) {
  struct Row {
    int base, level, perLevel, difficulty, perDifficulty, health;
  };
  // The last two rows differ only in level, 25 against 30, yet give 350 and 100: health does not
  // simply rise with the level.
  const Row health[] = {{100, 1, 10, 1, 20, 100},  {100, 10, 10, 2, 20, 108}, {100, 50, 10, 1, 20, 130},
                        {100, 80, 10, 1, 20, 149}, {100, 25, 10, 25, 0, 350}, {100, 30, 10, 25, 0, 100}};
  for (const Row& r : health)
    EXPECT_EQ(Util::CalculateMaxHealth(r.base, r.level, r.perLevel, r.difficulty, r.perDifficulty), r.health)
        << r.level << "/" << r.difficulty;
  // The row type is shared with the health table, so here the last column, named health, holds the
  // expected damage.
  const Row damage[] = {{10, 10, 2, 2, 3, 10}, {10, 50, 4, 1, 10, 22}, {10, 20, 4, 21, 10, 55}};
  for (const Row& r : damage)
    EXPECT_EQ(Util::CalculateDamageDealtToPlayer(r.base, r.level, r.perLevel, r.difficulty, r.perDifficulty), r.health)
        << r.level << "/" << r.difficulty;
  // Sums, products and differences wrap at 32 bits instead of trapping.
  EXPECT_EQ(Util::CalculateMaxHealth(INT32_MAX, 100, 10, 0, 0), INT32_MIN + 40);
  // Negating INT32_MIN would give 2147483648, one more than a 32-bit int holds, so this pair of
  // arguments reaches the overflow at the low end.
  EXPECT_EQ(Util::CalculateMaxHealth(0, INT32_MIN, -1, 0, 0), 21);
}

// Exact ties go away from zero: 2.5 gives 3 and 0.125 gives 0.13. Other results depend on the
// stored float: 12.345f lies just above 12.345 and goes up, while -1.005f lies just short of
// -1.005 and becomes -1.00.
TEST(Formulas, CutFloatAfterPeriodRoundsToTheNearest) {
  engine::Platform::SetSystemLanguage("en");
  const std::vector<std::tuple<float, int, std::string>> cases{
      {12.345f, 2, "12.35"}, {2.5f, 0, "3"}, {0.125f, 2, "0.13"}, {-1.005f, 2, "-1.00"},
      {9.999f, 2, "10.00"},  {61.0f, 2, "61.00"}, {0.0f, 3, "0.000"}};
  for (const auto& [value, digits, text] : cases) EXPECT_EQ(Util::CutFloatAfterPeriod(value, digits), text) << value;
  engine::Platform::SetSystemLanguage("de");
  EXPECT_EQ(Util::CutFloatAfterPeriod(12.345f, 2), "12,35") << "the separator of the game's language";
  // The language is not held by a test object, so it is set again here to keep "de" from reaching
  // later tests.
  engine::Platform::SetSystemLanguage("");
}

// The upper bound is excluded, so (5, 5) holds no number. The 0 returned for an empty or reversed
// range can lie outside the bounds given, as it does for both calls here.
TEST(Formulas, RandomIntegerOfAnEmptyRangeIsZero) {
  EXPECT_EQ(Util::GetRandomInteger(5, 5), 0);
  EXPECT_EQ(Util::GetRandomInteger(7, 3), 0);
  for (int i = 0; i < 50; ++i) {
    const int drawn = Util::GetRandomInteger(-2, 3);
    EXPECT_GE(drawn, -2);
    EXPECT_LT(drawn, 3);
  }
}

}  // namespace

/*
 * Number helpers: health and damage that scale with level and difficulty, floats rounded to text,
 * and random integers. Both scaling formulas add a base, a difficulty part and a level part, with
 * integer steps going through the wrapping helpers and Div, so extreme input still gives a defined
 * result.
 */
#include "game/core/Util.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <iterator>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/WrappingMath.h"
#include "engine/platform/Platform.h"

namespace TavrelGames::Utilities {
namespace {

using engine::Wrapping::Add;
using engine::Wrapping::Mul;
using engine::Wrapping::Sub;

int32_t Div(int32_t a, int32_t b) {
  // A zero divisor yields 0, so a formula whose divisor cancels out merely loses that part. The
  // lowest int divided by -1 does not fit an int and is returned unchanged.
  if (b == 0) return 0;
  if (a == std::numeric_limits<int32_t>::min() && b == -1) return a;
  return a / b;
}

// The level's share of the difficulty bonus: (level / 100) x (difficulty x perDifficulty), in floats.
int32_t DifficultyPart(int32_t level, int32_t difficulty, int32_t perDifficulty) {
  // Dividing in floats keeps levels below 100 from giving 0: level 50, difficulty 2 and 10 per
  // difficulty add 10.
  return Util::TruncateToInt((float(level) / 100.0f) * float(Mul(difficulty, perDifficulty)));
}

}  // namespace

int32_t Util::TruncateToInt(float value) {
  // Written as a negated range test so that NaN, which fails every comparison, also takes this
  // return; casting it or an out-of-range float to int is undefined.
  if (!(value > -2147483649.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

int32_t Util::CalculateMaxHealth(int32_t baseHealth, int32_t level, int32_t additionalHealthPerLevel, int32_t difficulty,
                                 int32_t additionalHealthPerDifficulty) {
  // Division truncates, so the divisor moves in whole steps: level 30 at difficulty 2 gives 40 /
  // 21 = 1, hence spreadFactor - 2 + 1.
  const int32_t divisor = Add(Sub(spreadFactor, difficulty), Div(Sub(Sub(72, level), difficulty), 21));
  const int32_t levelPart = Div(Mul(level, additionalHealthPerLevel), divisor);
  return Add(Add(baseHealth, DifficultyPart(level, difficulty, additionalHealthPerDifficulty)), levelPart);
}

int32_t Util::CalculateDamageDealtToPlayer(int32_t baseDamage, int32_t level, int32_t additionalDamagePerLevel,
                                           int32_t difficulty, int32_t additionalDamagePerDifficulty) {
  // Here difficulty also shrinks the inner divisor: level 30 at difficulty 2 gives 40 / 19 = 2. At
  // difficulty 21 it is zero and Div makes the spread 0.
  const int32_t spread = Div(Sub(Sub(72, level), difficulty), Sub(21, difficulty));
  const int32_t divisor = Add(spreadFactor, spread);
  const int32_t levelPart = Div(Mul(level, additionalDamagePerLevel), divisor);
  return Add(Add(baseDamage, DifficultyPart(level, difficulty, additionalDamagePerDifficulty)), levelPart);
}

std::string Util::CutFloatAfterPeriod(float f, int32_t digits) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
  const std::size_t precision = std::size_t(std::clamp(digits, 0, 99));
  // The exact decimal expansion of a float has at most 149 fractional digits, so a
  // tie is seen as a tie and rounds away from zero, as the game's number format does.
  char exact[400];
  std::snprintf(exact, sizeof exact, "%.150f", std::fabs(double(f)));
  std::string number(exact);
  const std::size_t period = number.find('.');
  // The first dropped digit decides alone: 0.125 cut to two digits becomes 0.13. Precision stops
  // at 99, so this index stays within the 150 printed digits.
  const bool roundUp = number[period + 1 + precision] >= '5';
  number.resize(precision == 0 ? period : period + 1 + precision);
  // Carries leftwards past the period: 9.96 to one digit goes from 9.9 to 0.0, then gains a
  // leading 1 for 10.0.
  if (roundUp) {
    std::size_t i = number.size();
    for (;;) {
      if (i == 0) {
        number.insert(number.begin(), '1');
        break;
      }
      char& digit = number[--i];
      if (digit == '.') continue;
      if (digit != '9') {
        ++digit;
        break;
      }
      digit = '0';
    }
  }
  // Swapped only now, because the search and the carry above look for a period.
  if (const auto separator = number.find('.'); separator != std::string::npos) number[separator] = DecimalSeparator();
  return std::signbit(f) ? "-" + number : number;
}

char Util::DecimalSeparator() {
  static constexpr std::string_view commaLanguages[] = {"de", "fr", "es", "it", "nl", "pt", "ru", "pl",
                                                       "cs", "da", "fi", "nb", "sv", "tr", "uk"};
  const std::string language = engine::Platform::SystemLanguage();
  const bool comma = std::find(std::begin(commaLanguages), std::end(commaLanguages), language) != std::end(commaLanguages);
  return comma ? ',' : '.';
}

int32_t Util::GetRandomInteger(int32_t start, int32_t end) {
  // An empty or reversed range gives 0, even where 0 lies outside it.
  if (start >= end) return 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  engine::Random::Seed(uint64_t(milliseconds));
  return engine::Random::Range(start, end);
}

}  // namespace TavrelGames::Utilities

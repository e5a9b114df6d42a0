#include "game/core/Util.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>

#include "engine/core/Random.h"

namespace TavrelGames::Utilities {
namespace {

int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t Sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t Mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
int32_t Div(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (a == std::numeric_limits<int32_t>::min() && b == -1) return a;
  return a / b;
}

// The level's share of the difficulty bonus: (level / 100) x (difficulty x perDifficulty), in floats.
int32_t DifficultyPart(int32_t level, int32_t difficulty, int32_t perDifficulty) {
  return Util::TruncateToInt((float(level) / 100.0f) * float(Mul(difficulty, perDifficulty)));
}

char DeviceDecimalSeparator() {
  try {
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::runtime_error&) {
    return '.';
  }
}

}  // namespace

int32_t Util::TruncateToInt(float value) {
  if (!(value > -2147483649.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

int32_t Util::CalculateMaxHealth(int32_t baseHealth, int32_t level, int32_t additionalHealthPerLevel, int32_t difficulty,
                                 int32_t additionalHealthPerDifficulty) {
  const int32_t divisor = Add(Sub(spreadFactor, difficulty), Div(Sub(Sub(72, level), difficulty), 21));
  const int32_t levelPart = Div(Mul(level, additionalHealthPerLevel), divisor);
  return Add(Add(baseHealth, DifficultyPart(level, difficulty, additionalHealthPerDifficulty)), levelPart);
}

int32_t Util::CalculateDamageDealtToPlayer(int32_t baseDamage, int32_t level, int32_t additionalDamagePerLevel,
                                           int32_t difficulty, int32_t additionalDamagePerDifficulty) {
  const int32_t spread = Div(Sub(Sub(72, level), difficulty), Sub(21, difficulty));
  const int32_t divisor = Add(spreadFactor, spread);
  const int32_t levelPart = Div(Mul(level, additionalDamagePerLevel), divisor);
  return Add(Add(baseDamage, DifficultyPart(level, difficulty, additionalDamagePerDifficulty)), levelPart);
}

std::string Util::CutFloatAfterPeriod(float f, int32_t digits) {
  const int precision = digits < 0 ? 0 : (digits > 99 ? 99 : digits);
  // printf always writes '.', whatever the process locale; the separator is put in afterwards.
  const int length = std::snprintf(nullptr, 0, "%.*f", precision, double(f));
  std::string text(std::size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", precision, double(f));
  text.resize(std::size_t(length));
  if (const auto period = text.find('.'); period != std::string::npos) text[period] = DeviceDecimalSeparator();
  return text;
}

int32_t Util::GetRandomInteger(int32_t start, int32_t end) {
  if (start >= end) return 0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  engine::Random::Seed(uint64_t(milliseconds));
  return engine::Random::Range(start, end);
}

}  // namespace TavrelGames::Utilities

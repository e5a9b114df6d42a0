#pragma once
// Enemy scaling formulas and small shared helpers. Integer arithmetic wraps like
// 32-bit two's complement; a division by 0 yields 0.

#include <cstdint>
#include <string>

namespace TavrelGames::Utilities {

class Util {
 public:
  // An enemy's maximum health from its level and the level's difficulty.
  static int32_t CalculateMaxHealth(int32_t baseHealth, int32_t level, int32_t additionalHealthPerLevel,
                                    int32_t difficulty, int32_t additionalHealthPerDifficulty);
  // The damage an enemy deals on contact.
  static int32_t CalculateDamageDealtToPlayer(int32_t baseDamage, int32_t level, int32_t additionalDamagePerLevel,
                                              int32_t difficulty, int32_t additionalDamagePerDifficulty);
  // f in fixed-point notation with digits (0 to 99) digits after the DecimalSeparator.
  static std::string CutFloatAfterPeriod(float f, int32_t digits);
  // The decimal separator of the device's language (',' for German and most of
  // continental Europe, '.' otherwise), so every number the game shows agrees.
  static char DecimalSeparator();
  // 0 when start is not below end; otherwise reseeds the shared generator from the
  // clock's milliseconds and draws from [start, end).
  static int32_t GetRandomInteger(int32_t start, int32_t end);

  // Truncation toward zero; NaN and values outside the 32-bit range give INT32_MIN,
  // as the hardware conversion does.
  static int32_t TruncateToInt(float value);

 private:
  static constexpr int32_t spreadFactor = 25;
};

}  // namespace TavrelGames::Utilities

/*
 * Computes each upgrade value from its level with plain arithmetic and no stored state: health and
 * shield time grow linearly, the two shooting times by a constant factor per level.
 */
#include "game/persistence/InternalGameSettings.h"

#include <math.h>

#include "game/core/Util.h"

namespace TavrelGames::Aerowisp::Data {

int32_t InternalGameSettings::GetHealthValueForLevel(int32_t level) {
  // Unsigned arithmetic lets an overflow wrap, where signed overflow would be undefined behavior;
  // level 3 gives 50 * 3 + 50 = 200.
  return int32_t(uint32_t(Aerowisp_Health_IncreasePerLevel) * uint32_t(level) + uint32_t(Aerowisp_Health_BaseValue));
}

float InternalGameSettings::GetInvincibilityTimeForLevel(int32_t level) {
  return float(level) * Aerowisp_Invincibility_TimeIncreasePerLevel + Aerowisp_Invincibility_BaseValue;
}

float InternalGameSettings::GetShootValueForLevel(int32_t level) {
  // At level 0 the power is 1, which leaves the base of 5 seconds; level 1 gives 5 * 1.092 = 5.46.
  return CalculateValueViaRaisingPowerOf(Aerowisp_Overheat_PotentialBase, float(level), Aerowisp_Overheat_BaseValue);
}

float InternalGameSettings::GetUnlimitedShootingTmeForLevel(int32_t level) {
  return CalculateValueViaRaisingPowerOf(Aerowisp_ShootingTime_PotentialBase, float(level),
                                         Aerowisp_ShootingTime_BaseValue);
}

float InternalGameSettings::CalculateValueViaRaisingPowerOf(float baseMultiplier, float power, float baseValue) {
  return powf(baseMultiplier, power) * baseValue;
}

int32_t InternalGameSettings::CalculateValueViaRaisingPowerOf(float baseMultiplier, float power, int32_t baseValue) {
  return Utilities::Util::TruncateToInt(powf(baseMultiplier, power) * float(baseValue));
}

}  // namespace TavrelGames::Aerowisp::Data

#pragma once
// Turns the player's upgrade levels into gameplay values.

#include <cstdint>

namespace TavrelGames::Aerowisp::Data {

class InternalGameSettings {
 public:
  static constexpr int32_t Aerowisp_Health_BaseValue = 50;
  static constexpr int32_t Aerowisp_Health_IncreasePerLevel = 50;
  static constexpr float Aerowisp_Invincibility_BaseValue = 5.0f;            // seconds
  static constexpr float Aerowisp_Invincibility_TimeIncreasePerLevel = 0.25f;  // seconds per level
  static constexpr float Aerowisp_Overheat_BaseValue = 5.0f;                 // seconds
  static constexpr float Aerowisp_Overheat_PotentialBase = 1.092f;
  static constexpr float Aerowisp_ShootingTime_BaseValue = 5.0f;             // seconds
  static constexpr float Aerowisp_ShootingTime_PotentialBase = 1.045f;

  // Maximum health: 50 x level + 50, wrapping like a 32-bit value.
  static int32_t GetHealthValueForLevel(int32_t level);
  // Shield time in seconds.
  static float GetInvincibilityTimeForLevel(int32_t level);
  // Time to overheat in seconds.
  static float GetShootValueForLevel(int32_t level);
  // Unlimited-shooting time in seconds.
  static float GetUnlimitedShootingTmeForLevel(int32_t level);

  // baseMultiplier raised to power, times baseValue (single precision).
  static float CalculateValueViaRaisingPowerOf(float baseMultiplier, float power, float baseValue);
  // The same, times float(baseValue), truncated to an integer.
  static int32_t CalculateValueViaRaisingPowerOf(float baseMultiplier, float power, int32_t baseValue);
};

}  // namespace TavrelGames::Aerowisp::Data

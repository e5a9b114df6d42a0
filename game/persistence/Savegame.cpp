/*
 * Derives two values from the player record without changing it: the character level, computed
 * from the four upgrade levels, and a one-line text of its main fields.
 */
#include "game/persistence/Savegame.h"

#include "engine/core/Log.h"

namespace TavrelGames::Aerowisp::Data {

int32_t Savegame::GetCurrentCharacterLevel() const {
  // The record does not bound its levels, so the sum wraps like the 32-bit value it is.
  const uint32_t sum = uint32_t(healthLevel) + uint32_t(invincibilityLevel) + uint32_t(weaponDamageLevel) +
                       uint32_t(weaponOverheatLevel) - 4u;
  // With all four levels at their maximum, 100 + 100 + 100 + 25 - 4 gives 321, the value of
  // GetPossibleMaximumCharacterLevel.
  return int32_t(sum);
}

// An absent text prints like an empty one. Levels appear in the insertion order of their maps, and
// the upload flags are left out.
std::string Savegame::ToString() const {
  std::string text = " Name: " + name.value_or("") + " DownloadCode: " + downloadCode.value_or("") +
                     " Healthlevel: " + std::to_string(healthLevel) + " INVLevel: " + std::to_string(invincibilityLevel) +
                     " WeaponOverheatLevel: " + std::to_string(weaponOverheatLevel) +
                     " WaeponDamageLevel: " + std::to_string(weaponDamageLevel) + " Currency: " + std::to_string(currency) +
                     " TotalCollectedScore: " + std::to_string(totalCollectedScore) +
                     " Total Killed Enemies: " + std::to_string(totalEnemiesKilled);
  for (const auto& [level, unlocked] : levelUnlocked)
    text += " Level: " + std::to_string(level) + " Unlocked: " + engine::BoolText(unlocked);
  for (const auto& [level, score] : highscore) text += "Highscore in " + std::to_string(level) + ": " + std::to_string(score);
  return text;
}

}  // namespace TavrelGames::Aerowisp::Data

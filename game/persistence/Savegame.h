#pragma once
// The one persisted player record. Field order is the member order of the stream.

#include <cstdint>
#include <optional>
#include <string>

#include "game/persistence/OrderedMap.h"

namespace TavrelGames::Aerowisp::Data {

class Savegame {
 public:
  using LevelFlags = OrderedMap<int32_t, bool>;
  using LevelScores = OrderedMap<int32_t, int64_t>;

  // Highest health, invincibility and damage level.
  static constexpr int32_t maxLevel = 100;
  // Highest weapon overheat level.
  static constexpr int32_t maximumWeaponOverheatLevel = 25;
  static constexpr int32_t MaxLevel() { return maxLevel; }
  static constexpr int32_t MaximumWeaponOverheatLevel() { return maximumWeaponOverheatLevel; }

  int32_t Id() const { return id; }
  void SetId(int32_t value) { id = value; }
  bool PlayedTutorial() const { return playedTutorial; }
  void SetPlayedTutorial(bool value) { playedTutorial = value; }
  // Texts may be absent (a null in the stream); a new record holds empty texts.
  const std::optional<std::string>& Name() const { return name; }
  void SetName(std::optional<std::string> value) { name = std::move(value); }
  const std::optional<std::string>& DownloadCode() const { return downloadCode; }
  void SetDownloadCode(std::optional<std::string> value) { downloadCode = std::move(value); }
  int32_t HealthLevel() const { return healthLevel; }
  void SetHealthLevel(int32_t value) { healthLevel = value; }
  int32_t InvincibilityLevel() const { return invincibilityLevel; }
  void SetInvincibilityLevel(int32_t value) { invincibilityLevel = value; }
  int32_t WeaponOverheatLevel() const { return weaponOverheatLevel; }
  void SetWeaponOverheatLevel(int32_t value) { weaponOverheatLevel = value; }
  int32_t WeaponDamageLevel() const { return weaponDamageLevel; }
  void SetWeaponDamageLevel(int32_t value) { weaponDamageLevel = value; }
  int64_t TotalCollectedScore() const { return totalCollectedScore; }
  void SetTotalCollectedScore(int64_t value) { totalCollectedScore = value; }
  int64_t TotalEnemiesKilled() const { return totalEnemiesKilled; }
  void SetTotalEnemiesKilled(int64_t value) { totalEnemiesKilled = value; }
  int64_t SecondsPlayed() const { return secondsPlayed; }
  void SetSecondsPlayed(int64_t value) { secondsPlayed = value; }
  int32_t Currency() const { return currency; }
  void SetCurrency(int32_t value) { currency = value; }

  // Sum of the four upgrade levels minus 4 (0 for a new record).
  int32_t GetCurrentCharacterLevel() const;
  static constexpr int32_t GetPossibleMaximumCharacterLevel() { return 3 * maxLevel + maximumWeaponOverheatLevel - 4; }
  std::string ToString() const;

  bool operator==(const Savegame&) const = default;

  // Level number -> unlocked.
  LevelFlags levelUnlocked;
  // Level number -> best score.
  LevelScores highscore;
  // Level number -> the stored best score has been accepted by the server.
  LevelFlags currentHighscoreIsUploaded;

 private:
  int32_t id = -1;
  bool playedTutorial = false;
  std::optional<std::string> name = std::string();
  std::optional<std::string> downloadCode = std::string();
  int32_t healthLevel = 1;
  int32_t invincibilityLevel = 1;
  int32_t weaponOverheatLevel = 1;
  int32_t weaponDamageLevel = 1;
  int64_t totalCollectedScore = 0;
  int64_t totalEnemiesKilled = 0;
  int64_t secondsPlayed = 0;
  int32_t currency = 100;
};

}  // namespace TavrelGames::Aerowisp::Data

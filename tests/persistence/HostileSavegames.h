/*
 * Supplies named savegame records to parameterized tests. One builder puts a 32-bit and a 64-bit
 * extreme into the number fields, another starts from its largest record and adds long texts and
 * many levels. The list holds functions instead of records, so a record is built only when a test
 * calls for it.
 */
#pragma once
// Savegames no real player has: every number at the ends of its range, tens of
// thousands of levels, a name of 20,000 characters.

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/persistence/Savegame.h"

namespace aw_test {

using TavrelGames::Aerowisp::Data::Savegame;

inline Savegame AllFieldsAt(int32_t small, int64_t large) {
  Savegame s;
  s.SetId(small);
  s.SetPlayedTutorial(true);
  s.SetName("pilot");
  s.SetHealthLevel(small);
  s.SetInvincibilityLevel(small);
  s.SetWeaponOverheatLevel(small);
  s.SetWeaponDamageLevel(small);
  s.SetTotalCollectedScore(large);
  s.SetTotalEnemiesKilled(large);
  s.SetSecondsPlayed(large);
  s.SetCurrency(small);
  // The extreme value also serves as a level number, beside the ordinary levels 1 to 8.
  for (int32_t level : {1, 2, 3, 4, 5, 6, 7, 8, small}) {
    s.levelUnlocked.Set(level, true);
    s.highscore.Set(level, large);
    s.currentHighscoreIsUploaded.Set(level, false);
  }
  return s;
}

inline Savegame Huge() {
  Savegame s = AllFieldsAt(INT32_MAX, INT64_MAX);
  s.SetName(std::string(20000, 'W'));
  s.SetDownloadCode(std::string(20000, 'c'));
  for (int32_t level = -20000; level < 20000; ++level) {
    s.levelUnlocked.Set(level, level % 2 == 0);
    // Widened before multiplying: level -20000 gives -20000060000, far outside 32 bits.
    s.highscore.Set(level, int64_t(level) * 1000003);
    s.currentHighscoreIsUploaded.Set(level, level % 3 == 0);
  }
  return s;
}

struct HostileSavegame {
  // Becomes part of the test name, so it must be unique and made of letters and digits.
  const char* name;
  std::function<Savegame()> record;
  friend void PrintTo(const HostileSavegame& c, std::ostream* os) { *os << c.name; }
};

inline std::vector<HostileSavegame> HostileSavegames() {
  return {{"Smallest", [] { return AllFieldsAt(INT32_MIN, INT64_MIN); }},
          {"Largest", [] { return AllFieldsAt(INT32_MAX, INT64_MAX); }},
          {"Huge", Huge}};
}

}  // namespace aw_test

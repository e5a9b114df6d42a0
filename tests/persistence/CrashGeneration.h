#pragma once
// The records of the crash test: every field and map follows from the generation
// number, so a mixed or torn record shows.

#include <string>

#include "game/persistence/Savegame.h"

namespace aerowisp_test {

inline TavrelGames::Aerowisp::Data::Savegame CrashGeneration(int n) {
  TavrelGames::Aerowisp::Data::Savegame s;
  s.SetCurrency(n);
  s.SetId(n * 7);
  s.SetName("pilot-" + std::to_string(n));
  s.SetTotalCollectedScore(int64_t(n) * 1000003);
  for (int level = 1; level <= n % 40 + 1; ++level) {
    s.levelUnlocked.Set(level, (level + n) % 2 == 0);
    s.highscore.Set(level, int64_t(n) * level);
  }
  return s;
}

}  // namespace aerowisp_test

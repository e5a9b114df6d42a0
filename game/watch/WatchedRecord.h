#pragma once
// A level's record as the watch plays it: the run, the level and mode it was
// played in, the progress it started from (a savegame without identity), and who
// holds it with which score.

#include <cstdint>
#include <string>

#include "engine/replay/ReplayFile.h"
#include "game/core/LevelMode.h"
#include "game/persistence/Savegame.h"

namespace TavrelGames::Aerowisp::Watch {

struct WatchedRecord {
  engine::Replay replay;
  std::int32_t level = 0;
  UI::LevelMode mode = UI::LevelMode::Arena;
  std::int32_t difficulty = 0;
  Data::Savegame standIn;
  std::string holder;
  std::int64_t score = 0;
};

// Unpacks a downloaded record of `level`. Throws engine::ReplayError when the
// bytes are no record, or a record of another level, of an unknown mode or difficulty, or with a
// savegame that does not read.
WatchedRecord ReadWatchedRecord(const std::string& packed, std::int32_t level);

}  // namespace TavrelGames::Aerowisp::Watch

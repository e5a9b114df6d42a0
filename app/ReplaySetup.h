#pragma once
// --record FILE and --replay FILE: what the program does around the run.
//
// A recording notes the seed, the first scene, the level mode (--mode), whether
// the bot played, the game's saved files as the run found them, and player 0's
// input frame by frame.
// A replay takes all of that from the file and plays in a data folder of its own
// (so it never touches the player's savegame), headless or in a window.

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/replay/ReplayFile.h"

namespace engine {
class Engine;
}

namespace aerowisp {

// The build that records, as replay headers name it.
const char* BuildVersion();

class ReplaySetup {
 public:
  // With --replay: reads the file and takes seed, scene, bot and a fresh data
  // folder (holding the recorded files) into `options`. Throws engine::ReplayError,
  // with nothing left behind, for a file whose entries or bounds cannot be played.
  explicit ReplaySetup(CommandLine& options);
  ~ReplaySetup();

  // After the other modules (and the bot), before the first scene.
  void AddModules(engine::Engine& engine, const std::string& firstScene);
  // After the run: writes the recording, or tells how the replay went. Returns the exit code.
  int Finish(engine::Engine& engine);

 private:
  void RemoveReplayFolder();

  const CommandLine& options_;
  std::optional<engine::Replay> replay_;
  std::string replayFolder_;
};

}  // namespace aerowisp

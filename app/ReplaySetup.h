#pragma once
// --record FILE and --replay FILE: what the program does around the run.
//
// A recording notes the seed, the first scene, the level mode (--mode), whether
// the bot played, the game's saved files as the run found them, and player 0's
// input frame by frame.
// A replay takes all of that from the file and plays in a data folder of its own
// (so it never touches the player's savegame), headless or in a window.
// --verify FILE does the same, headless, for a level run's packed record (see
// LevelRunRecorder) and prints one line: level, mode, score, checksum, frames.
// Every run records its level runs in memory (for the upload of a new best).

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/replay/ReplayFile.h"

namespace engine {
class Engine;
class ReplayPlayer;
}

namespace aerowisp {

// The build that records, as replay headers name it.
const char* BuildVersion();

// A record that another build made: it cannot be played here.
class OtherBuildError : public engine::ReplayError {
 public:
  using ReplayError::ReplayError;
};

// --verify's exit codes.
enum VerifyExit { kReproduced = 0, kOtherFailure = 1, kNotARecord = 2, kNotReproduced = 3, kOtherBuild = 4 };

class ReplaySetup {
 public:
  // With --replay or --verify: reads the file and takes seed, scene, bot and a fresh
  // data folder (holding the recorded files) into `options`. Throws engine::ReplayError,
  // with nothing left behind, for a file whose entries or bounds cannot be played,
  // and OtherBuildError for --verify's record of another build.
  explicit ReplaySetup(CommandLine& options);
  ~ReplaySetup();

  // After the other modules (and the bot), before the first scene.
  void AddModules(engine::Engine& engine, const std::string& firstScene);
  // After the run: writes the recording, or tells how the replay went (--verify: its
  // one line). Returns the exit code.
  int Finish(engine::Engine& engine);

 private:
  void RemoveReplayFolder();
  int FinishVerify(const engine::ReplayPlayer& player);

  const CommandLine& options_;
  std::optional<engine::Replay> replay_;
  std::string replayFolder_;
};

}  // namespace aerowisp

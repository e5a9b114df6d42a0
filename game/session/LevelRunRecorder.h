#pragma once
// The record of a level run: from the level scene's first frame, player 0's input
// and the world's checksums, so the run plays again in a new process started at
// the level scene with the record's seed, settings and files.
//
// So that a level reads nothing of what played before it in the process, every
// level that is not the program's first scene starts with a new seed for the
// shared random generator and a restarted engine clock. The record ends before
// the first frame that something outside it may have changed: a time hold (the
// pause menu, the game-over menu and so a continue, a video, a lost focus) or the
// request to leave the level. Kept in memory; packed by whoever sends it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/replay/ReplayRecorder.h"

namespace TavrelGames::Aerowisp::Data {

struct LevelRunRecord {
  engine::Replay replay;
  int64_t score = 0;  // the level's score at the record's last frame
};

class LevelRunRecorder : public engine::EngineModule {
 public:
  struct Settings {
    std::string buildVersion;
    uint8_t flags = 0;                    // the host's switches, as replay headers carry them
    std::function<uint64_t()> nextSeed;  // the seed of each later level start
  };
  // The setting names of a level run's record.
  static constexpr const char* kLevelSetting = "level";
  static constexpr const char* kModeSetting = "mode";
  static constexpr const char* kDifficultySetting = "difficulty";
  // The saved file a level reads, inside the data folder.
  static constexpr const char* kSavegameFile = "aer/savegame.xxx";

  // Add it last (after the bot), before the first scene is loaded.
  LevelRunRecorder(engine::Engine& engine, Settings settings);
  ~LevelRunRecorder() override;
  void BeginFrame() override;
  void EndFrame() override;

  // The one that is installed, or nullptr.
  static LevelRunRecorder* Current();
  // Ends the level's record (once) and hands it over; nothing outside a level.
  std::optional<LevelRunRecord> Finish();
  // The next level start plays a record instead of making one: from the record's
  // seed and a restarted clock, as the recorded start was, and `onStart` begins the
  // playback there.
  void PlayNextLevel(uint64_t seed, std::function<void()> onStart);
  // The playback was called off before its level started: the next level is the player's own.
  void CancelPlayNextLevel();

  // The level a scene plays (level scenes are named by their number), or nothing.
  static std::optional<int> LevelOfScene(const std::string& sceneName);

 private:
  void StartLevel(const std::string& scene);

  engine::Engine& engine_;
  Settings settings_;
  bool firstScene_ = true;
  std::optional<engine::ReplayRecorder> recorder_;
  bool ended_ = false;  // the record stopped; the level may go on
  std::optional<uint64_t> playedSeed_;
  std::function<void()> onPlayedStart_;
  int64_t score_ = 0;
};

}  // namespace TavrelGames::Aerowisp::Data

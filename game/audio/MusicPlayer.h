#pragma once
// The game's music: the loop the music table names for the current scene, played on
// the mixer's "Music" group, so the settings' music switch mutes it. An engine module,
// it outlives scene loads: a scene whose loop is the one playing lets it play on; any
// other cross-fades to its own loop (or to silence). The loop is read from disk when
// its scene comes and let go when it is faded out, so only one or two are in memory.
// Without audio it does nothing; headless audio advances the loop without mixing it.

#include <memory>
#include <optional>
#include <string>

#include "engine/app/Engine.h"
#include "game/audio/MusicTable.h"

namespace TavrelGames::Aerowisp::Audio {

class MusicPlayer : public engine::EngineModule {
 public:
  static constexpr const char* TablePath = "Audio/Music";
  static constexpr const char* Group = "Music";

  // The table is read at once; a missing or bad one is logged and leaves the game silent.
  explicit MusicPlayer(engine::SceneManager& scenes, const std::string& tablePath = TablePath);
  ~MusicPlayer() override;

  // Follows the scene that has loaded since the previous frame.
  void BeginFrame() override;

  const std::string& currentTrack() const { return track_; }  // empty: none
  int currentVoice() const { return voice_; }                  // 0: none

 private:
  void Play(const std::string& track);

  engine::SceneManager& scenes_;
  std::optional<MusicTable> table_;
  std::string scene_;  // the scene the music follows
  bool sceneSeen_ = false;
  std::string track_;
  int voice_ = 0;
};

}  // namespace TavrelGames::Aerowisp::Audio

#pragma once
// The game's music: the loop the music table names for the current scene, played on
// the mixer's "Music" group, so the settings' music switch mutes it. An engine module,
// it outlives scene loads: a scene whose loop is the one playing lets it play on; any
// other cross-fades to its own loop (or to silence). The loop is read from disk when
// its scene comes and let go when it is faded out, so only one or two are in memory.
// A heard loop is decoded and resampled on a thread of its own (a loop costs the main
// thread some 30 ms otherwise) and cross-fades in when it is ready; a loop nobody hears
// is read for its length only, so it plays at once and "is playing" holds headless.
// Without audio it does nothing.

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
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
  int currentVoice() const { return voice_; }                  // 0: none, or the loop is still being decoded

 private:
  void Play(const std::string& track);
  // Cross-fades from the playing loop to `clip` (none: to silence).
  void CrossFadeTo(std::shared_ptr<engine::AudioClip> clip);
  // The same for a loop still to be read; one that cannot be read is logged, and silence follows.
  void CrossFadeToLoaded(const std::function<std::shared_ptr<engine::AudioClip>()>& load);
  void TakeDecodedLoop();

  engine::SceneManager& scenes_;
  std::optional<MusicTable> table_;
  std::string scene_;  // the scene the music follows
  bool sceneSeen_ = false;
  std::string track_;
  int voice_ = 0;
  std::future<std::shared_ptr<engine::AudioClip>> decoding_;  // the loop of track_, until ready
  // Loops asked for and left behind by a quick change of scene: their futures would block
  // the frame if dropped, so they are let go once ready (or wait in the destructor).
  std::vector<std::future<std::shared_ptr<engine::AudioClip>>> abandoned_;
};

}  // namespace TavrelGames::Aerowisp::Audio

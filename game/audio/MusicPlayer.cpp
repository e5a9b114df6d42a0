/*
 * Follows the current scene by name: a change of scene looks up its loop and, if that differs from
 * track_, loads it and swaps voices with a cross-fade. A heard loop goes through the decoding_
 * future, polled at the start of later frames; an unheard one is loaded on the spot. Both ways end
 * in CrossFadeTo, the one place that replaces voice_. track_ names the loop asked for, so it
 * changes before the sound does.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/BackgroundLaunch.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneManager.h"

namespace TavrelGames::Aerowisp::Audio {

MusicPlayer::MusicPlayer(engine::SceneManager& scenes, const std::string& tablePath) : scenes_(scenes) {
  try {
    table_ = MusicTable::Load(tablePath);
  } catch (const engine::DataError& e) {
    engine::Log::Error(std::string("No music: ") + e.what());
  }
}

MusicPlayer::~MusicPlayer() {
  if (engine::AudioModule* audio = engine::AudioModule::Current(); audio && voice_) audio->StopVoice(voice_);
}

void MusicPlayer::BeginFrame() {
  std::erase_if(abandoned_, [](const auto& f) { return engine::ResultReady(f); });
  TakeDecodedLoop();
  const std::string& scene = scenes_.currentScene().name;
  // sceneSeen_ lets the first frame through even when the scene's name is empty and so equals the
  // initial scene_.
  if (sceneSeen_ && scene == scene_) return;
  sceneSeen_ = true;
  scene_ = scene;
  if (table_) Play(table_->TrackFor(scene));
}

void MusicPlayer::Play(const std::string& track) {
  engine::AudioModule* audio = engine::AudioModule::Current();
  if (!audio || track == track_) return;
  // Moving the future out leaves decoding_ invalid, so the loop of a scene already left cannot
  // start over the new choice.
  if (decoding_.valid()) abandoned_.push_back(std::move(decoding_));
  track_ = track;
  if (track.empty()) return CrossFadeTo(nullptr);
  // The clip is not kept in the asset cache: a loop is megabytes, and only the playing one is needed.
  if (audio->mixHeard()) {
    // The track is captured by copy because the thread can outlive this call.
    decoding_ = std::async(engine::kBackgroundLaunch, [track] { return engine::AudioClip::LoadLoop(track); });
    return;
  }
  CrossFadeToLoaded([&track] { return engine::AudioClip::LoadLength(track); });
}

void MusicPlayer::TakeDecodedLoop() {
  if (!engine::ResultReady(decoding_)) return;
  // get() rethrows a DataError from the decoding thread here, inside the try block of
  // CrossFadeToLoaded.
  CrossFadeToLoaded([this] { return decoding_.get(); });
}

void MusicPlayer::CrossFadeToLoaded(const std::function<std::shared_ptr<engine::AudioClip>()>& load) {
  try {
    CrossFadeTo(load());
  } catch (const engine::DataError& e) {
    engine::Log::Error(std::string("No music for scene \"") + scene_ + "\": " + e.what());
    // Forgetting the name lets a later scene with the same track try again instead of passing for
    // already playing.
    track_.clear();
    CrossFadeTo(nullptr);
  }
}

void MusicPlayer::CrossFadeTo(std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioModule* audio = engine::AudioModule::Current();
  if (!audio) return;
  // table_ is set here: the chain of calls starts in Play, which runs only with a table.
  const float fade = table_->crossFadeSeconds;
  if (voice_) audio->FadeVoice(voice_, 0, fade, true);
  voice_ = clip ? audio->StartVoice(std::move(clip), Group, 0, 1, true) : 0;
  if (voice_) audio->FadeVoice(voice_, table_->volume, fade);
}

}  // namespace TavrelGames::Aerowisp::Audio

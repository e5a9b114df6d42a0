/*
 * Plays through the current AudioModule and remembers the id of its main voice for Stop, isPlaying
 * and the destructor. One-shots are started without keeping their id, so Stop does not end them.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioModule.h"

namespace engine {

void SoundSource::Play() {
  Stop();
  if (AudioModule* m = AudioModule::Current())
    voice_ = m->StartVoice(clip, group, volume, m->VariedPitch(pitch, pitchVariation), loop);
}
void SoundSource::Stop() {
  if (AudioModule* m = AudioModule::Current(); m && voice_) m->StopVoice(voice_);
  // 0 matches no voice, since ids start at 1.
  voice_ = 0;
}
bool SoundSource::isPlaying() const {
  AudioModule* m = AudioModule::Current();
  return m && voice_ && m->VoicePlaying(voice_);
}
void SoundSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (AudioModule* m = AudioModule::Current())
    m->StartVoice(std::move(c), group, volume * volumeScale, m->VariedPitch(pitch, pitchVariation), false);
}
SoundSource::~SoundSource() { Stop(); }

}  // namespace engine

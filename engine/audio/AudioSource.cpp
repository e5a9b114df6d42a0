/*
 * Lets scene data and object events drive a SoundSource. Each play first copies the public fields
 * into source_, so a field changed while a sound runs waits for the next play, and start,
 * activation and deactivation call the same Play and Stop that are offered as named operations.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("pitchVariation", &AudioSource::pitchVariation)
      .Field("loop", &AudioSource::loop)
      .Field("mixerGroup", &AudioSource::mixerGroup)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Field("playOnActivate", &AudioSource::playOnActivate)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::ApplyFields() {
  source_.clip = clip.asset;
  source_.group = mixerGroup;
  source_.volume = volume;
  source_.pitch = pitch;
  source_.pitchVariation = pitchVariation;
  source_.loop = loop;
}

void AudioSource::Play() {
  ApplyFields();
  source_.Play();
}

void AudioSource::Stop() { source_.Stop(); }

// The fields are copied here too, so a one-shot gets the current group and volume even if Play was
// never called.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  ApplyFields();
  source_.PlayOneShot(std::move(oneShot), volumeScale);
}

void AudioSource::OnActivate() {
  if (playOnActivate && clip) Play();
}

void AudioSource::OnStart() {
  if (playOnStart && clip) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

}  // namespace engine

#pragma once
// A sound source on a scene object: plays its clip through a mixer group.
// Fields take effect at the next Play; deactivating the object stops the sound.
// playOnStart plays once, at the first start; playOnActivate at every activation
// (a looping sound of an object that is switched on and off, or pooled).
//
//   {"type": "AudioSource", "fields": {"clip": "demo/click", "volume": 0.8, "pitch": 1.5,
//                                      "pitchVariation": 0.08, "mixerGroup": "SFX", "playOnStart": true}}
// Operations by name: "Play", "Stop".

#include <memory>
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeBuilder;

class AudioSource : public Component {
 public:
  static constexpr const char* TypeName = "AudioSource";
  static void Reflect(TypeBuilder& t);

  AssetRef<AudioClip> clip;
  float volume = 1;                   // 0..1
  float pitch = 1;                    // playback speed and tone (2: an octave up, half as long)
  float pitchVariation = 0;           // each play's pitch: pitch × [1 - this, 1 + this] (0..0.5)
  bool loop = false;
  std::string mixerGroup = "Master";  // "Master", "Music" or "SFX"
  bool playOnStart = false;
  bool playOnActivate = false;

  void SetClip(std::shared_ptr<AudioClip> c) {
    clip.path = c ? c->path : std::string();
    clip.asset = std::move(c);
  }
  // From the clip's start, ending what this source played before.
  void Play();
  void Stop();
  bool isPlaying() const { return source_.isPlaying(); }
  // Once, over whatever plays (at volume times volumeScale).
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

 protected:
  void OnActivate() override;
  void OnStart() override;
  void OnDeactivate() override;

 private:
  void ApplyFields();
  SoundSource source_;
};

}  // namespace engine

#pragma once
// One voice at a time on a mixer group (plus overlapping one-shots), played
// through the installed audio module; silent when there is none.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundSource {
 public:
  std::shared_ptr<AudioClip> clip;
  std::string group = "SFX";
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed and tone (> 0)
  // Each play draws its pitch from pitch × [1 - pitchVariation, 1 + pitchVariation] (0..0.5),
  // so a sound heard many times does not repeat exactly.
  float pitchVariation = 0;
  bool loop = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  ~SoundSource();

 private:
  int voice_ = 0;
};

}  // namespace engine

#pragma once
// Audio: our own mixer of float stereo voices at 44100 Hz. The device backend
// feeds it to SDL's audio device; the null backend advances it by frame time
// without output, so lengths and "is playing" hold headless.
// Pitch resamples (2 plays twice as fast and an octave higher, half as long).
// Mixer groups "Master", "Music", "SFX" (SFX and Music under Master) have volumes;
// snapshots set group volumes with a transition time. Pause and resume of all
// audio follow the app lifecycle (EventPump) and AudioModule::SetPaused.
//
// Loudness: forty creatures step with one footstep clip at once and every flier
// loops the same hover, so only a few copies of one clip are heard: of a loop the
// first started (the others play on silently and fade in when a heard one stops),
// of a one-shot the latest (older copies fade out). A peak limiter on the summed
// output keeps every sample within full scale, so loud moments duck, not clip.
// Repeated sounds vary: a source may ask for its pitch to be drawn around its own
// from the module's random stream (seeded from the shared one when the module is made,
// so a seed repeats the run, and sounds never move the game's draws).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace engine {

enum class AudioBackend { Device, Null };

struct AudioSettings {
  AudioBackend backend = AudioBackend::Null;
  int audibleCopies = 3;  // copies of one clip heard at once, loops and one-shots each (>= 1)
};

struct AudioSnapshot {
  std::string name;
  std::map<std::string, float> volumes;  // group -> 0..1
};

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(AudioSettings settings = {});
  ~AudioModule() override;
  void EndFrame() override;  // null backend: advances by the frame's unscaled time, unmixed

  static AudioModule* Current();

  float GroupVolume(const std::string& group) const;
  void SetGroupVolume(const std::string& group, float volume);
  void AddSnapshot(AudioSnapshot snapshot);
  // Moves the group volumes to the snapshot's over `seconds` (0: at once).
  void TransitionTo(const std::string& snapshot, float seconds);
  // The app's lifecycle pause (background, lost focus).
  void SetPaused(bool paused);
  // Holds every sound until released, whatever the app's lifecycle does meanwhile.
  void SetAllSoundPaused(bool paused);
  bool paused() const { return lifecyclePaused_ || soundPaused_; }

  // Mixes `frames` stereo frames into out (device callback, or the null backend's clock).
  void Mix(float* out, int frames);
  // Whether anybody hears the mix: a device, or a reader of Mix() without one (tests,
  // offline benches, after SetMixReadWithoutDevice). If not, clips need only their lengths.
  bool mixHeard() const { return device_ || mixReadWithoutDevice_; }
  void SetMixReadWithoutDevice(bool read) { mixReadWithoutDevice_ = read; }

  // Voices (SoundSource uses these).
  int StartVoice(std::shared_ptr<AudioClip> clip, const std::string& group, float volume, float pitch, bool loop);
  void StopVoice(int id);
  bool VoicePlaying(int id) const;
  // Moves a voice's volume to `volume` over `seconds`, sample by sample so that it does not
  // click; with `stopAtEnd` the voice ends when it gets there (a fade-out).
  void FadeVoice(int id, float volume, float seconds, bool stopAtEnd = false);
  // The voice's own volume now (fades included); 0 when it is not playing.
  float VoiceVolume(int id) const;
  // `pitch` times a draw from [1 - variation, 1 + variation] (variation 0..0.5).
  float VariedPitch(float pitch, float variation);

 private:
  struct Voice {
    int id;
    std::shared_ptr<AudioClip> clip;
    std::string group;
    float volume, pitch;
    bool loop;
    double position = 0;  // frames into the clip
    float audible = 1;    // 0..1, ramps to 0 while over the copy limit
    bool mixed = false;   // before its first mix a voice starts heard or silent at once
    float fadeTo = 0, fadeStep = 0;  // volume change per frame while fading
    bool stopAtFadeEnd = false;
  };
  // Moves a voice's fade on by `frames`; false once a fade-out has ended it.
  static bool StepFade(Voice& v, int frames);
  float EffectiveVolume(const std::string& group) const;
  // Whether voices_[index] is among the audibleCopies heard copies of its clip.
  bool Heard(size_t index) const;
  void MixVoice(Voice& v, float* out, int frames, float target);
  // Moves every voice on by `frames` without mixing (nobody hears the null backend).
  void Advance(int frames);
  void EraseFinished();
  void Limit(float* out, int frames);
  void Lock() const;
  void Unlock() const;
  void ApplyPause();

  AudioSettings settings_;
  unsigned device_ = 0;
  std::vector<Voice> voices_;
  int nextVoice_ = 1;
  std::map<std::string, float> groups_{{"Master", 1}, {"Music", 1}, {"SFX", 1}};
  std::map<std::string, AudioSnapshot> snapshots_;
  std::map<std::string, float> fadeFrom_, fadeTo_;
  float fadeLeft_ = 0, fadeTotal_ = 0;
  float limiterEnvelope_ = 0;  // the output's recent peak, decaying
  bool lifecyclePaused_ = false;
  bool soundPaused_ = false;
  bool mixReadWithoutDevice_ = false;
  int pauseListener_ = 0;
  Random::Generator variety_;
};

}  // namespace engine

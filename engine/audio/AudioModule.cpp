/*
 * Plays sounds as voices that share one stereo output. With a device, SDL's callback thread calls
 * Mix, which resamples each voice, adds it to the output, drops finished voices and runs the
 * limiter last over the sum. Without one, EndFrame only moves the voices' positions on by the
 * frame time. The game thread starts, fades and stops voices by id, and since the callback uses
 * the same voices_ and groups_, those changes are made under the device lock. EndFrame also
 * carries group volumes step by step towards a snapshot.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/EventPump.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// The module constructed last; destroying an older one leaves it in place.
AudioModule* current = nullptr;

constexpr float kLimiterCeiling = 0.97f;  // of full scale, a little under it for the device's resampler
// The limiter's gain comes back within about a fifth of a second after a loud moment.
const float kLimiterRelease = std::exp(-1.0f / (0.2f * kAudioRate));
// A copy that becomes heard or silent fades over 20 ms rather than clicking.
constexpr float kAudibleStep = 1.0f / (0.02f * kAudioRate);
}  // namespace

AudioModule* AudioModule::Current() { return current; }

AudioModule::AudioModule(AudioSettings settings)
    : settings_(settings), variety_(Random::StateFingerprint()) {
  current = this;
  RegisterAudioAssetLoaders();
  if (settings_.backend == AudioBackend::Device) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{}, have{};
      want.freq = kAudioRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;
      want.userdata = this;
      want.callback = [](void* self, Uint8* stream, int len) {
        // SDL gives the length in bytes and a stereo float frame takes 8, so 8192 bytes are 1024
        // frames.
        static_cast<AudioModule*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
      };
      // Allowing no changes (the last 0) makes SDL convert for the hardware, so Mix can count on
      // float stereo at kAudioRate.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_) {
        SDL_PauseAudioDevice(device_, 0);
        Log::Info(std::string("Audio opened (") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(have.freq) + " Hz, " +
                  std::to_string(have.channels) + " channels).");
      }
    }
    // Falling back to the null backend lets EndFrame move the voices on, so sounds still come to
    // an end without a device.
    if (!device_) {
      Log::Warning(std::string("No audio device (") + SDL_GetError() + "); audio runs silent.");
      settings_.backend = AudioBackend::Null;
    }
  }
  pauseListener_ = EventPump::AddPauseListener([this](bool paused) { SetPaused(paused); });
}

// The listener captures this, so it is removed first; closing the device then ends the callback
// before the members it uses are destroyed.
AudioModule::~AudioModule() {
  EventPump::RemovePauseListener(pauseListener_);
  if (device_) SDL_CloseAudioDevice(device_);
  if (current == this) current = nullptr;
}

// While SDL's device lock is held the callback cannot run. Without a device there is no callback,
// and nothing to lock.
void AudioModule::Lock() const {
  if (device_) SDL_LockAudioDevice(device_);
}
void AudioModule::Unlock() const {
  if (device_) SDL_UnlockAudioDevice(device_);
}

// A group that was never set counts as full volume, so a voice may name a group missing from
// groups_.
float AudioModule::GroupVolume(const std::string& group) const {
  auto it = groups_.find(group);
  return it == groups_.end() ? 1 : it->second;
}

void AudioModule::SetGroupVolume(const std::string& group, float volume) {
  Lock();
  groups_[group] = Clamp(volume, 0.0f, 1.0f);
  Unlock();
}

float AudioModule::EffectiveVolume(const std::string& group) const {
  return group == "Master" ? GroupVolume("Master") : GroupVolume(group) * GroupVolume("Master");
}

void AudioModule::AddSnapshot(AudioSnapshot snapshot) { snapshots_[snapshot.name] = std::move(snapshot); }

void AudioModule::TransitionTo(const std::string& name, float seconds) {
  auto it = snapshots_.find(name);
  if (it == snapshots_.end()) {
    Log::Warning("No audio snapshot \"" + name + "\".");
    return;
  }
  // Starting from the volumes as they are now lets a transition that interrupts another carry on
  // from where that one had got to, without a jump.
  fadeFrom_ = groups_;
  fadeTo_ = it->second.volumes;
  fadeTotal_ = fadeLeft_ = seconds;
  if (seconds <= 0) {
    for (auto& [g, v] : fadeTo_) SetGroupVolume(g, v);
    fadeLeft_ = 0;
  }
}

void AudioModule::SetPaused(bool paused) {
  lifecyclePaused_ = paused;
  ApplyPause();
}

void AudioModule::SetAllSoundPaused(bool paused) {
  soundPaused_ = paused;
  ApplyPause();
}

// Sound runs only when both pause flags are clear, so the app's return to the foreground does not
// release a hold set by SetAllSoundPaused. Without a device, EndFrame checks paused() instead.
void AudioModule::ApplyPause() {
  if (device_) SDL_PauseAudioDevice(device_, paused() ? 1 : 0);
}

void AudioModule::EndFrame() {
  const float dt = Time::UnscaledDeltaTime();
  if (fadeLeft_ > 0) {
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    // With 0.5 of 2 seconds left t is 0.75, so a group going from 1 to 0.2 stands at 0.4.
    const float t = fadeTotal_ > 0 ? 1 - fadeLeft_ / fadeTotal_ : 1;
    for (auto& [g, v] : fadeTo_) SetGroupVolume(g, Lerp(fadeFrom_.count(g) ? fadeFrom_[g] : 1.0f, v, t));
  }
  if (settings_.backend == AudioBackend::Null && !paused()) {
    Advance(static_cast<int>(std::lround(dt * kAudioRate)));
  }
}

// A fadeStep of 0 means no fade is running. Once the distance left is no more than this step, the
// volume lands exactly on fadeTo instead of overshooting.
bool AudioModule::StepFade(Voice& v, int frames) {
  if (v.fadeStep == 0) return true;
  const float left = v.fadeTo - v.volume, step = v.fadeStep * frames;
  if (std::fabs(left) > step) {
    v.volume += left > 0 ? step : -step;
    return true;
  }
  v.volume = v.fadeTo;
  v.fadeStep = 0;
  return !v.stopAtFadeEnd;
}

void AudioModule::Advance(int frames) {
  for (Voice& v : voices_) {
    const size_t n = v.clip->frames();
    // A position of -1 marks a voice as ended, here for an empty clip or a finished fade-out;
    // EraseFinished then removes it.
    v.position = n == 0 || !StepFade(v, frames) ? -1 : v.position + v.pitch * frames;
    if (v.loop && n > 0) v.position = std::fmod(v.position, static_cast<double>(n));
  }
  EraseFinished();
}

void AudioModule::EraseFinished() {
  // A loop goes only when marked with a negative position; a one-shot also goes once it has passed
  // its clip's end.
  std::erase_if(voices_, [](const Voice& v) { return v.position < 0 || (!v.loop && v.position >= v.clip->frames()); });
}

void AudioModule::Mix(float* out, int frames) {
  std::fill(out, out + frames * 2, 0.0f);
  // Voices are erased only after this loop, because Heard counts copies by their index in voices_.
  for (size_t i = 0; i < voices_.size(); ++i) MixVoice(voices_[i], out, frames, Heard(i) ? 1.0f : 0.0f);
  EraseFinished();
  Limit(out, frames);
}

bool AudioModule::Heard(size_t index) const {
  const Voice& v = voices_[index];
  // Voices are in starting order: a loop counts the copies before it, a one-shot those after it.
  const size_t from = v.loop ? 0 : index + 1, to = v.loop ? index : voices_.size();
  int others = 0;
  for (size_t i = from; i < to; ++i) others += voices_[i].loop == v.loop && voices_[i].clip == v.clip;
  // With a limit of 3 and five one-shots of one clip, the first two have four and three later
  // copies and fall silent, and the last three are heard. Copies are matched by clip pointer, not
  // by path.
  return others < std::max(settings_.audibleCopies, 1);
}

void AudioModule::MixVoice(Voice& v, float* out, int frames, float target) {
  const auto& s = v.clip->samples;
  const size_t n = v.clip->frames();
  if (n == 0) {
    v.position = -1;
    return;
  }
  if (!v.mixed) v.audible = target;
  v.mixed = true;
  const float groupGain = EffectiveVolume(v.group);
  // Silent (over the copy limit, a muted group, or a clip read for its length only):
  // only its place in the clip moves on.
  if ((target == 0 && v.audible == 0) || (groupGain == 0 && v.fadeStep == 0) || s.empty()) {
    // Nothing is audible here, so the ramp can jump to its target without a click.
    v.audible = target;
    v.position += v.pitch * frames;
    if (v.loop) v.position = std::fmod(v.position, static_cast<double>(n));
    if (!StepFade(v, frames)) v.position = -1;
    return;
  }
  for (int i = 0; i < frames; ++i) {
    if (v.position >= n) {
      // The position stays at or past the end, which is how EraseFinished recognises a finished
      // one-shot.
      if (!v.loop) break;
      v.position = std::fmod(v.position, static_cast<double>(n));
    }
    if (!StepFade(v, 1)) {
      v.position = -1;
      break;
    }
    // A full ramp between silent and heard takes 882 frames, and clamping at the target keeps it
    // from swinging around it.
    v.audible = v.audible < target ? std::min(target, v.audible + kAudibleStep) : std::max(target, v.audible - kAudibleStep);
    // Linear interpolation between neighbouring frames: pitch changes speed and tone.
    // A loop's last frame leads into its first, so the loop point is as smooth as the clip.
    const size_t a = static_cast<size_t>(v.position), b = a + 1 < n ? a + 1 : v.loop ? 0 : n - 1;
    // At position 10.25 the output is three quarters of frame 10 and one quarter of frame 11.
    const float f = static_cast<float>(v.position - a);
    const float g = v.volume * groupGain * v.audible;
    out[2 * i] += g * (s[2 * a] + (s[2 * b] - s[2 * a]) * f);
    out[2 * i + 1] += g * (s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * f);
    v.position += v.pitch;
  }
}

// A peak limiter with instant attack: the envelope is never below the sample, so no
// sample leaves the ceiling; both channels share the gain, so the stereo image holds.
void AudioModule::Limit(float* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    // The envelope carries over from block to block, so the gain does not jump at a block's edge.
    // A peak of 1.94 halves the output at once; if quiet follows, the envelope is back at the
    // ceiling after about 0.14 seconds.
    limiterEnvelope_ = std::max({std::fabs(left), std::fabs(right), limiterEnvelope_ * kLimiterRelease});
    if (limiterEnvelope_ <= kLimiterCeiling) continue;
    const float gain = kLimiterCeiling / limiterEnvelope_;
    left *= gain;
    right *= gain;
  }
}

// Ids count up from 1, so the 0 returned for a null clip names no voice. The pitch floor keeps the
// position moving, as a one-shot at pitch 0 would never end. Appending keeps voices_ in the
// starting order that Heard relies on.
int AudioModule::StartVoice(std::shared_ptr<AudioClip> clip, const std::string& group, float volume, float pitch, bool loop) {
  if (!clip) return 0;
  Lock();
  const int id = nextVoice_++;
  voices_.push_back({id, std::move(clip), group, volume, std::max(pitch, 0.01f), loop});
  Unlock();
  return id;
}

void AudioModule::StopVoice(int id) {
  Lock();
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  Unlock();
}

void AudioModule::FadeVoice(int id, float volume, float seconds, bool stopAtEnd) {
  Lock();
  for (Voice& v : voices_) {
    if (v.id != id) continue;
    v.fadeTo = Clamp(volume, 0.0f, 1.0f);
    v.stopAtFadeEnd = stopAtEnd;
    // Never a zero step: a fade to the volume it already has still ends, and stops the voice if asked.
    v.fadeStep = std::max(std::fabs(v.fadeTo - v.volume), 1e-6f) / std::max(seconds * kAudioRate, 1.0f);
  }
  Unlock();
}

float AudioModule::VoiceVolume(int id) const {
  Lock();
  float volume = 0;
  for (const Voice& v : voices_)
    if (v.id == id) volume = v.volume;
  Unlock();
  return volume;
}

// The clamp keeps the factor within 0.5 to 1.5, so a positive pitch stays positive.
float AudioModule::VariedPitch(float pitch, float variation) {
  const float v = Clamp(variation, 0.0f, 0.5f);
  return pitch * (1 + variety_.Range(-v, v));
}

bool AudioModule::VoicePlaying(int id) const {
  Lock();
  const bool found = std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  Unlock();
  return found;
}

}  // namespace engine

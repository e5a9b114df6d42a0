/*
 * Decodes sounds to one common format and mixes the playing voices into a stereo float stream.
 * With a device, SDL calls Mix on its audio thread; without one, EndFrame calls it with the
 * frame's unscaled duration, so voices still advance and end. Group volumes and the voice list are
 * shared with that thread, so code that changes them brackets the change with Lock and Unlock.
 * Sources hold a voice number rather than a pointer, because Mix removes finished voices.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioRegistry.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/input/EventPump.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
AudioModule* current = nullptr;

// Converts any SDL audio buffer to float stereo at our rate.
std::vector<float> Convert(const Uint8* data, Uint32 bytes, const SDL_AudioSpec& format) {
  SDL_AudioStream* stream = SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS, 2, kAudioRate);
  std::vector<float> out;
  if (!stream) return out;
  SDL_AudioStreamPut(stream, data, static_cast<int>(bytes));
  // SDL's resampler keeps the last few milliseconds back even when flushed: a tenth
  // of a second of silence pushes them out, and the result is cut to the true length.
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  // Unsigned samples rest at mid-scale; zero bytes there would be a loud offset, not silence.
  const Uint8 silence = SDL_AUDIO_ISSIGNED(format.format) || SDL_AUDIO_ISFLOAT(format.format) ? 0 : 0x80;
  const std::vector<Uint8> tail(static_cast<size_t>(format.freq / 10) * frameBytes, silence);
  SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size()));
  SDL_AudioStreamFlush(stream);
  out.resize(SDL_AudioStreamAvailable(stream) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
  const double inFrames = frameBytes > 0 ? static_cast<double>(bytes / frameBytes) : 0;
  // The true length at the output rate: 11025 frames at 22050 Hz become 22050 frames, or 44100
  // floats, and whatever the silent tail added is cut.
  const size_t frames = static_cast<size_t>(std::lround(inFrames * kAudioRate / std::max(format.freq, 1)));
  out.resize(std::min(static_cast<size_t>(std::max(got, 0)) / sizeof(float), 2 * frames));
  SDL_FreeAudioStream(stream);
  return out;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto file = Platform::FindResource(path);
  if (!file) throw DataError("no sound \"" + path + "\"");
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  SDL_AudioSpec wavSpec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  // A .wav file that SDL cannot load falls through to SDL_mixer below.
  if (file->extension() == ".wav" && SDL_LoadWAV(file->string().c_str(), &wavSpec, &data, &bytes)) {
    clip->samples = Convert(data, bytes, wavSpec);
    SDL_FreeWAV(data);
    return clip;
  }
  // OGG (and anything else SDL_mixer decodes) through Mix_LoadWAV, in the format it was opened with.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels)) throw DataError("the sound \"" + path + "\" needs the audio device to decode");
  Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
  if (!chunk) throw DataError("cannot read the sound \"" + path + "\": " + Mix_GetError());
  SDL_AudioSpec s{};
  s.format = format;
  s.channels = static_cast<Uint8>(channels);
  s.freq = freq;
  clip->samples = Convert(chunk->abuf, chunk->alen, s);
  Mix_FreeChunk(chunk);
  return clip;
}

AudioModule* AudioModule::Current() { return current; }

AudioModule::AudioModule(AudioSettings settings) : settings_(settings) {
  current = this;
  RegisterAudioAssetLoaders();
  if (settings_.backend == AudioBackend::Device) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      Mix_Init(MIX_INIT_OGG);
      SDL_AudioSpec want{}, have{};
      want.freq = kAudioRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;
      want.userdata = this;
      want.callback = [](void* self, Uint8* stream, int len) {
        // len counts bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
        static_cast<AudioModule*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
      };
      // The last 0 forbids format changes: SDL converts for the hardware if it must, so Mix can
      // rely on stereo floats at kAudioRate.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_) SDL_PauseAudioDevice(device_, 0);
    }
    if (!device_) {
      Log::Warning(std::string("No audio device (") + SDL_GetError() + "); audio runs silent.");
      settings_.backend = AudioBackend::Null;
    }
  }
  pauseListener_ = EventPump::AddPauseListener([this](bool paused) { SetPaused(paused); });
}

AudioModule::~AudioModule() {
  EventPump::RemovePauseListener(pauseListener_);
  // Closing waits for a running callback, so Mix cannot touch the voices once the members are
  // destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (current == this) current = nullptr;
}

// Holding the device lock keeps SDL's callback out. Without a device Mix runs from EndFrame, and
// there is nothing to lock.
void AudioModule::Lock() const {
  if (device_) SDL_LockAudioDevice(device_);
}
void AudioModule::Unlock() const {
  if (device_) SDL_UnlockAudioDevice(device_);
}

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
  // Master is not multiplied by itself: at 0.5 its own sounds play at 0.5, while another group at
  // 0.5 plays at 0.25.
  return group == "Master" ? GroupVolume("Master") : GroupVolume(group) * GroupVolume("Master");
}

void AudioModule::AddSnapshot(AudioSnapshot snapshot) { snapshots_[snapshot.name] = std::move(snapshot); }

void AudioModule::TransitionTo(const std::string& name, float seconds) {
  auto it = snapshots_.find(name);
  if (it == snapshots_.end()) {
    Log::Warning("No audio snapshot \"" + name + "\".");
    return;
  }
  // A fade starts from the volumes in force now, so one that interrupts another does not jump.
  // Groups the snapshot does not name keep their volume.
  fadeFrom_ = groups_;
  fadeTo_ = it->second.volumes;
  fadeTotal_ = fadeLeft_ = seconds;
  if (seconds <= 0) {
    for (auto& [g, v] : fadeTo_) SetGroupVolume(g, v);
    fadeLeft_ = 0;
  }
}

// The lifecycle pause and the one from SetAllSoundPaused are stored apart, so ending one does not
// erase the other.
void AudioModule::SetPaused(bool paused) {
  lifecyclePaused_ = paused;
  ApplyPause();
}

void AudioModule::SetAllSoundPaused(bool paused) {
  soundPaused_ = paused;
  ApplyPause();
}

void AudioModule::ApplyPause() {
  if (device_) SDL_PauseAudioDevice(device_, paused() ? 1 : 0);
}

void AudioModule::EndFrame() {
  const float dt = Time::UnscaledDeltaTime();
  if (fadeLeft_ > 0) {
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    const float t = fadeTotal_ > 0 ? 1 - fadeLeft_ / fadeTotal_ : 1;
    // With 0.5 s left of a 2 s fade, t is 0.75, and a group going from 1 to 0.2 stands at 0.4. A
    // group not set before starts at 1, as in GroupVolume.
    for (auto& [g, v] : fadeTo_) SetGroupVolume(g, Lerp(fadeFrom_.count(g) ? fadeFrom_[g] : 1.0f, v, t));
  }
  if (settings_.backend == AudioBackend::Null && !paused()) {
    // A 1/30 s frame mixes 1470 frames that are thrown away; only the voices' progress counts.
    const int frames = static_cast<int>(std::lround(dt * kAudioRate));
    std::vector<float> scratch(static_cast<size_t>(frames) * 2);
    Mix(scratch.data(), frames);
  }
}

void AudioModule::Mix(float* out, int frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (auto& v : voices_) {
    const auto& s = v.clip->samples;
    const size_t n = v.clip->frames();
    if (n == 0) {
      // A negative position marks the voice for the sweep at the end.
      v.position = -1;
      continue;
    }
    const float gain = v.volume * EffectiveVolume(v.group);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= n) {
        if (!v.loop) break;
        // fmod keeps the overshoot, so a loop does not drift: position 101 in 100 frames resumes
        // at 1.
        v.position = std::fmod(v.position, static_cast<double>(n));
      }
      // Linear interpolation between neighbouring frames: pitch changes speed and tone.
      const size_t a = static_cast<size_t>(v.position), b = std::min(a + 1, n - 1);
      const float f = static_cast<float>(v.position - a);
      out[2 * i] += gain * (s[2 * a] + (s[2 * b] - s[2 * a]) * f);
      out[2 * i + 1] += gain * (s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * f);
      v.position += v.pitch;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position < 0 || (!v.loop && v.position >= v.clip->frames()); });
}

int AudioModule::StartVoice(std::shared_ptr<AudioClip> clip, const std::string& group, float volume, float pitch, bool loop) {
  if (!clip) return 0;
  Lock();
  const int id = nextVoice_++;
  // The floor on pitch keeps the position moving forward; at 0 a one-shot would never end, and
  // below 0 it would leave the clip.
  voices_.push_back({id, std::move(clip), group, volume, std::max(pitch, 0.01f), loop});
  Unlock();
  return id;
}

void AudioModule::StopVoice(int id) {
  Lock();
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
  Unlock();
}

bool AudioModule::VoicePlaying(int id) const {
  Lock();
  const bool found = std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  Unlock();
  return found;
}

void SoundSource::Play() {
  Stop();
  if (AudioModule* m = AudioModule::Current()) voice_ = m->StartVoice(clip, group, volume, pitch, loop);
}
void SoundSource::Stop() {
  if (AudioModule* m = AudioModule::Current(); m && voice_) m->StopVoice(voice_);
  voice_ = 0;
}
bool SoundSource::isPlaying() const {
  AudioModule* m = AudioModule::Current();
  return m && voice_ && m->VoicePlaying(voice_);
}
void SoundSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  // The voice number is dropped, so one-shots can overlap, and Stop and isPlaying do not concern
  // them.
  if (AudioModule* m = AudioModule::Current()) m->StartVoice(std::move(c), group, volume * volumeScale, pitch, false);
}
// Otherwise a looping voice would outlive its source.
SoundSource::~SoundSource() { Stop(); }

}  // namespace engine

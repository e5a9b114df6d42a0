#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/audio/MixerLibrary.h"
#include "engine/audio/WavLayout.h"
#include "engine/data/DataError.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Converts any SDL audio buffer to float stereo at our rate. A periodic buffer is
// resampled with its end before it and its start after it, as it sounds repeating.
// Output frames of `inFrames` frames at `freq`, as Convert cuts them.
size_t FramesAtOurRate(size_t inFrames, int freq) {
  return static_cast<size_t>(std::lround(static_cast<double>(inFrames) * kAudioRate / std::max(freq, 1)));
}

size_t InputFrames(Uint32 bytes, const SDL_AudioSpec& format) {
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  return frameBytes > 0 ? bytes / frameBytes : 0;
}

std::vector<float> Convert(const Uint8* data, Uint32 bytes, const SDL_AudioSpec& format, bool periodic) {
  SDL_AudioStream* stream = SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS, 2, kAudioRate);
  std::vector<float> out;
  if (!stream) return out;
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  const size_t inFrames = InputFrames(bytes, format);
  const size_t frames = FramesAtOurRate(inFrames, format.freq);
  // The wrap-around: a whole number of output frames' worth of input (a multiple of
  // rate / gcd), some 50 ms, far longer than the resampler's filter.
  const size_t unit = static_cast<size_t>(std::max(format.freq, 1) / std::gcd(std::max(format.freq, 1), kAudioRate));
  const size_t wrap = periodic && format.freq > 0 ? std::min(inFrames / unit, (static_cast<size_t>(format.freq) / 20) / unit + 1) * unit : 0;
  const size_t wrapBytes = wrap * frameBytes, skip = wrap * kAudioRate / std::max(format.freq, 1);
  if (wrap) SDL_AudioStreamPut(stream, data + bytes - wrapBytes, static_cast<int>(wrapBytes));
  SDL_AudioStreamPut(stream, data, static_cast<int>(bytes));
  if (wrap) SDL_AudioStreamPut(stream, data, static_cast<int>(wrapBytes));
  // SDL's resampler keeps the last few milliseconds back even when flushed: a tenth
  // of a second of silence pushes them out, and the result is cut to the true length.
  const Uint8 silence = SDL_AUDIO_ISSIGNED(format.format) || SDL_AUDIO_ISFLOAT(format.format) ? 0 : 0x80;
  const std::vector<Uint8> tail(static_cast<size_t>(format.freq / 10) * frameBytes, silence);
  SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size()));
  SDL_AudioStreamFlush(stream);
  out.resize(SDL_AudioStreamAvailable(stream) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
  out.resize(std::max(got, 0) / sizeof(float));
  SDL_FreeAudioStream(stream);
  const size_t from = std::min(out.size(), 2 * skip);
  out.erase(out.begin(), out.begin() + from);
  out.resize(std::min(out.size(), 2 * frames));
  return out;
}

enum class Decode { Once, Periodic, LengthOnly };

void Fill(AudioClip& clip, const Uint8* data, Uint32 bytes, const SDL_AudioSpec& format, Decode decode) {
  if (decode == Decode::LengthOnly)
    clip.silentFrames = FramesAtOurRate(InputFrames(bytes, format), format.freq);
  else
    clip.samples = Convert(data, bytes, format, decode == Decode::Periodic);
}

std::shared_ptr<AudioClip> LoadClip(const std::string& path, Decode decode) {
  auto file = Platform::FindResource(path);
  if (!file) throw DataError("no sound \"" + path + "\"");
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  SDL_AudioSpec wavSpec;
  if (decode == Decode::LengthOnly && file->extension() == ".wav")
    if (const auto layout = ReadWavLayout(file->string())) {
      wavSpec.format = layout->format;
      wavSpec.channels = static_cast<Uint8>(layout->channels);
      wavSpec.freq = layout->freq;
      Fill(*clip, nullptr, layout->dataBytes, wavSpec, decode);
      return clip;
    }
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (file->extension() == ".wav" && SDL_LoadWAV(file->string().c_str(), &wavSpec, &data, &bytes)) {
    Fill(*clip, data, bytes, wavSpec, decode);
    SDL_FreeWAV(data);
    return clip;
  }
  // OGG (and anything else SDL_mixer decodes) through Mix_LoadWAV, in the format it was opened with.
  std::string loadError;
  const MixerFunctions* mixer = Mixer(loadError);
  if (!mixer) throw DataError("cannot read the sound \"" + path + "\": " + loadError);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!mixer->QuerySpec(&freq, &format, &channels)) throw DataError("the sound \"" + path + "\" needs the audio device to decode");
  Mix_Chunk* chunk = mixer->LoadWAV_RW(SDL_RWFromFile(file->string().c_str(), "rb"), 1);
  if (!chunk) throw DataError("cannot read the sound \"" + path + "\": " + SDL_GetError());
  SDL_AudioSpec s{};
  s.format = format;
  s.channels = static_cast<Uint8>(channels);
  s.freq = freq;
  Fill(*clip, chunk->abuf, chunk->alen, s, decode);
  mixer->FreeChunk(chunk);
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) { return LoadClip(path, Decode::Once); }
std::shared_ptr<AudioClip> AudioClip::LoadLoop(const std::string& path) { return LoadClip(path, Decode::Periodic); }
std::shared_ptr<AudioClip> AudioClip::LoadLength(const std::string& path) { return LoadClip(path, Decode::LengthOnly); }

}  // namespace engine

#pragma once
// A sound clip: float stereo samples at the mixer's rate, decoded from WAV or OGG.

#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioRate = 44100;

struct AudioClip {
  std::string path;
  std::vector<float> samples;  // interleaved stereo
  size_t silentFrames = 0;     // the length of a clip read without its samples
  size_t frames() const { return samples.empty() ? silentFrames : samples.size() / 2; }
  float lengthSeconds() const { return static_cast<float>(frames()) / kAudioRate; }
  // WAV or OGG by resource path; throws DataError.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // The same for a clip that repeats (music): resampled as one period of an endless
  // signal, so that its end leads into its start as smoothly as any two samples inside.
  static std::shared_ptr<AudioClip> LoadLoop(const std::string& path);
  // Only the length a decoded clip would have, for a mixer nobody hears: a loop's
  // resampling costs some 10 M instructions a second of sound. Throws DataError.
  static std::shared_ptr<AudioClip> LoadLength(const std::string& path);
};

}  // namespace engine

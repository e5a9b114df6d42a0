#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

Loudness MeasureLoudness(const std::vector<float>& stereo, float windowSeconds) {
  Loudness l;
  const size_t frames = stereo.size() / 2;
  if (frames == 0) return l;
  std::vector<double> energy(frames);  // per frame, both channels
  double total = 0;
  for (size_t i = 0; i < frames; ++i) {
    const float left = stereo[2 * i], right = stereo[2 * i + 1];
    energy[i] = (double(left) * left + double(right) * right) / 2;
    total += energy[i];
    l.peak = std::max({l.peak, std::fabs(left), std::fabs(right)});
  }
  l.rms = static_cast<float>(std::sqrt(total / frames));
  // A clip shorter than the window counts as that long: a click is not loud for being short.
  const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * kAudioRate));
  double sum = 0, loudest = 0;
  for (size_t i = 0; i < frames; ++i) {
    sum += energy[i];
    if (i >= window) sum -= energy[i - window];
    loudest = std::max(loudest, sum);
  }
  l.loudestWindowRms = static_cast<float>(std::sqrt(std::max(loudest, 0.0) / window));
  return l;
}

float ToDecibels(float linear) { return 20 * std::log10(std::max(linear, 1e-9f)); }

}  // namespace engine

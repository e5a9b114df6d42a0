#pragma once
// Levels of interleaved stereo samples, to check a mix against its rules: the root mean
// square of the whole, of its loudest stretch of `windowSeconds` (how loud a short effect
// sounds), and the peak. Linear, 1 being full scale.

#include <vector>

namespace engine {

struct Loudness {
  float rms = 0;
  float loudestWindowRms = 0;
  float peak = 0;
};

Loudness MeasureLoudness(const std::vector<float>& stereo, float windowSeconds = 0.1f);
float ToDecibels(float linear);  // dBFS; very quiet is -180

}  // namespace engine

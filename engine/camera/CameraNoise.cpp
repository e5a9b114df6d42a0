/*
 * Turns a growing phase into smooth camera offsets. Advance moves the one phase that the channels
 * share, and the offset methods only read it, so calling them again in the same frame gives the
 * same result.
 */
#include "engine/camera/CameraNoise.h"

#include "engine/scene/FieldCodec.h"

#include <cmath>

namespace engine {

void CameraNoise::Reflect(TypeBuilder& t) {
  t.Field("amplitudeGain", &CameraNoise::amplitudeGain_)
      .Field("frequencyGain", &CameraNoise::frequencyGain_)
      .Field("positionAmplitude", &CameraNoise::positionAmplitude)
      .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
      .Field("frequency", &CameraNoise::frequency)
      .Field("seed", &CameraNoise::seed);
}

float CameraNoise::Channel(float offset) const {
  // The callers' offsets start x, y and rotation at different points of the pattern, so they do
  // not move in step.
  const double t = phase_ * frequency * 2 * kPi + offset + seed;
  // Weights sum to 1, so a channel stays within -1..1.
  return static_cast<float>(0.5 * std::sin(t) + 0.3 * std::sin(t * 2.137 + 1.3) + 0.2 * std::sin(t * 3.791 + 2.9));
}

Vec2 CameraNoise::PositionOffset() const {
  if (amplitudeGain_ == 0) return {};
  return Vec2{Channel(0.0f), Channel(11.0f)} * (positionAmplitude * amplitudeGain_);
}

float CameraNoise::RotationOffset() const {
  if (amplitudeGain_ == 0) return 0;
  return Channel(23.0f) * rotationAmplitude * amplitudeGain_;
}

}  // namespace engine

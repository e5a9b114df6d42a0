#pragma once
// Smooth noise on the camera's position and rotation, scaled by two gains (raised for
// a shake). Gain 0 is still. The noise is a sum of three sines per channel with
// unrelated frequencies: smooth, never periodic in practice, and cheap.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class CameraNoise : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Camera.CameraNoise";
  static void Reflect(TypeBuilder& t);

  float amplitudeGain() const { return amplitudeGain_; }
  float frequencyGain() const { return frequencyGain_; }
  void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
  void SetFrequencyGain(float gain) { frequencyGain_ = gain; }

  // Advances the noise by `seconds` of scaled time (times the frequency gain).
  void Advance(float seconds) { phase_ += seconds * frequencyGain_; }
  // The current offsets (units, degrees), already times the amplitude gain.
  Vec2 PositionOffset() const;
  float RotationOffset() const;

  // Scene data, with "amplitudeGain" and "frequencyGain" (private below).
  float positionAmplitude = 0.25f;  // units at gain 1
  float rotationAmplitude = 1.0f;   // degrees at gain 1
  float frequency = 2.0f;           // Hz at gain 1
  float seed = 0;                   // shifts the noise pattern

 private:
  float Channel(float offset) const;
  float amplitudeGain_ = 0;   // 0 = still, 1 = the profile's amplitudes
  float frequencyGain_ = 1;   // times the profile's frequency
  double phase_ = 0;  // noise seconds
};

}  // namespace engine

#pragma once
// Gives a sound source a random pitch at each activation, so repeated sounds vary.

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Utilities::Scripts {

class PitchRandomizer : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Utilities.Scripts.PitchRandomizer";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::AudioSource> audioSource;  // set in the template
  bool randomizePitch = true;                    // draw at each activation
  float lowPitch = 0.8f;
  float highPitch = 1.2f;

  void Randomize();

 protected:
  float randomizedPitch = 0;  // the latest draw

  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace TavrelGames::Utilities::Scripts

/*
 * Draws a pitch between the two bounds and writes it to the sound source, at activation or through
 * the Randomize operation. The randomizePitch flag governs the activation draw; a direct call to
 * Randomize ignores it.
 */
#include "game/world/PitchRandomizer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"

namespace TavrelGames::Utilities::Scripts {

void PitchRandomizer::Reflect(engine::TypeBuilder& t) {
  t.Field("audioSource", &PitchRandomizer::audioSource)
      .Field("randomizePitch", &PitchRandomizer::randomizePitch)
      .Field("lowPitch", &PitchRandomizer::lowPitch)
      .Field("highPitch", &PitchRandomizer::highPitch)
      .Operation("Randomize", &PitchRandomizer::Randomize);
}

void PitchRandomizer::OnCreate() {
  // Logged once at creation; Randomize then still draws a value but has nowhere to apply it.
  if (!audioSource) engine::Log::Error("The sound source is not set in the pitch randomizer on \"" + gameObject().name() + "\".");
}

void PitchRandomizer::OnActivate() {
  if (randomizePitch) Randomize();
}

void PitchRandomizer::Randomize() {
  randomizedPitch = engine::Random::Range(lowPitch, highPitch);
  if (engine::AudioSource* source = audioSource.get()) source->pitch = randomizedPitch;
}

}  // namespace TavrelGames::Utilities::Scripts

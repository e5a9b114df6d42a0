/*
 * Mirrors a character to follow its horizontal displacement and plays its footstep on request.
 * FlipChar relies on deltaMovement being set beforehand and changes facingRight together with the
 * sign of the horizontal scale.
 */
#include "game/character/BaseCharacterMovement.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace TavrelGames::Aerowisp::Character {

void BaseCharacterMovement::Reflect(engine::TypeBuilder& t) {
  t.Field("stepAudioClip", &BaseCharacterMovement::stepAudioClip)
      .Field("stepPitchVariation", &BaseCharacterMovement::stepPitchVariation)
      .Field("facingRight", &BaseCharacterMovement::facingRight)
      .Operation("PlayStepSound", &BaseCharacterMovement::PlayStepSound);
}

void BaseCharacterMovement::PlayStepSound() {
  soundSource.pitchVariation = stepPitchVariation;
  if (stepAudioClip) soundSource.PlayOneShot(stepAudioClip.asset);
}

void BaseCharacterMovement::FlipChar() {
  bool turn = false;
  if (deltaMovement.x < -0.01f && facingRight) turn = true;
  else if (deltaMovement.x > 0.01f && !facingRight) turn = true;
  if (!turn) return;
  // A shift of -0.02 while facing right gets here; the next one finds the facing already matched
  // and returns early.
  facingRight = !facingRight;
  engine::Vec3 scale = transform().localScale();
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
}

}  // namespace TavrelGames::Aerowisp::Character

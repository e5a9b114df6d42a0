#pragma once
// What every walking or flying character shares: the displacement of the latest
// physics step, the facing that follows it, and the footstep sound.

#include "engine/audio/SoundSource.h"
#include "engine/core/Math.h"
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Character {

class BaseCharacterMovement : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.BaseCharacterMovement";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* PlayerTag = "Player";

  engine::AssetRef<engine::AudioClip> stepAudioClip;
  float stepPitchVariation = 0.08f;  // each step ± this share of its pitch: many feet, no machine gun
  engine::Vec2 deltaMovement;  // world units moved in the latest physics step
  bool facingRight = false;

  // Plays stepAudioClip once; bound to walking animations.
  void PlayStepSound();
  // Turns to face the horizontal direction of deltaMovement; a displacement within
  // ±0.01 units keeps the facing. The object is mirrored by its horizontal scale.
  void FlipChar();

 private:
  engine::SoundSource soundSource;  // plays the footsteps
};

}  // namespace TavrelGames::Aerowisp::Character

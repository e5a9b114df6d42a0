#pragma once
// The player's free flight: no gravity; the two input axes move the character at
// fixed speeds through the character controller, it faces its horizontal direction
// of travel and the gun fires the way it faces.

#include "engine/animation/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/BaseCharacterMovement.h"
#include "game/weapon/BulletSpawner.h"

namespace TavrelGames::Aerowisp::Character::Controls {

class CharacterMovement : public BaseCharacterMovement {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Controls.CharacterMovement";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* horizontalAction = "MoveHorizontal";
  static constexpr const char* verticalAction = "MoveVertical";
  static constexpr const char* velocityParamName = "velocity";

  int playerId = 0;                 // input player whose axes are read
  engine::Vec2 inputVector;         // latest axis values, each -1..1
  engine::Ref<engine::Animator> animator;  // receives "velocity"; found if unset
  float xMovmentSpeed = 1;          // units per second at full deflection
  float yMovementSpeed = 1;         // units per second at full deflection
  engine::AssetRef<engine::AudioClip> jetpackClip;  // looped while the jetpack runs
  engine::Ref<engine::CharacterController> controller;     // found if unset
  engine::Ref<Weapon::BulletSpawner> bulletSpawner;        // found on the object or its children if unset
  engine::Ref<engine::Rigidbody> rigidbody;                // found if unset; gravity scale set to 0

  // Bound to the flying animations.
  void PlayJetPackSound();
  void StopJetpackSound();
  bool jetpackPlaying() const { return jetpackSound.isPlaying(); }

  void OnPhysicsStep() override;
  void OnFrame() override;

 protected:
  void OnCreate() override;

 private:
  engine::SoundSource jetpackSound;
};

}  // namespace TavrelGames::Aerowisp::Character::Controls

/*
 * Reads the input axes once per frame and uses the latest values in the physics step. Each step
 * computes the displacement first, since the facing, the gun's angle and the move all follow from
 * it. OnCreate fills the references that were left unset.
 */
#include "game/character/CharacterMovement.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace TavrelGames::Aerowisp::Character::Controls {

void CharacterMovement::Reflect(engine::TypeBuilder& t) {
  BaseCharacterMovement::Reflect(t);
  t.Field("playerId", &CharacterMovement::playerId)
      .Field("animator", &CharacterMovement::animator)
      .Field("xMovmentSpeed", &CharacterMovement::xMovmentSpeed)
      .Field("yMovementSpeed", &CharacterMovement::yMovementSpeed)
      .Field("jetpackClip", &CharacterMovement::jetpackClip)
      .Field("controller", &CharacterMovement::controller)
      .Field("bulletSpawner", &CharacterMovement::bulletSpawner)
      .Field("rigidbody", &CharacterMovement::rigidbody)
      .Operation("PlayJetPackSound", &CharacterMovement::PlayJetPackSound)
      .Operation("StopJetpackSound", &CharacterMovement::StopJetpackSound);
}

void CharacterMovement::OnCreate() {
  if (!controller) controller = GetComponent<engine::CharacterController>();
  if (!animator) animator = GetComponent<engine::Animator>();
  // The muzzle is a child that is inactive while not firing.
  if (!bulletSpawner) bulletSpawner = GetComponentInChildren<Weapon::BulletSpawner>(true);
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  if (rigidbody) rigidbody->SetGravityScale(0);
  jetpackSound.loop = true;
}

void CharacterMovement::OnFrame() {
  inputVector = engine::Input::Player(playerId).GetAxisPair(horizontalAction, verticalAction);
  // The sign of the factor follows the input, so the animator receives a magnitude: at speed 5 and
  // a step of 0.02 s, full left gives -0.1 * -100 = 10 and full right 0.1 * 100 = 10.
  if (animator) animator->SetFloat(velocityParamName, deltaMovement.x * (inputVector.x < 0.00001f ? -100.0f : 100.0f));
}

void CharacterMovement::OnPhysicsStep() {
  deltaMovement = engine::Vec2{inputVector.x * xMovmentSpeed, inputVector.y * yMovementSpeed} * engine::Time::FixedDeltaTime();
  FlipChar();
  // Set after FlipChar, so that the gun follows this step's facing and not the last one's.
  if (bulletSpawner) bulletSpawner->SetDegreeToFireBullet(facingRight ? 0.0f : 180.0f);
  if (controller) controller->Move(engine::Vec3{deltaMovement.x, deltaMovement.y, 0});
}

void CharacterMovement::PlayJetPackSound() {
  // A repeated call lets the running loop play on instead of starting it again.
  if (jetpackSound.isPlaying()) return;
  jetpackSound.clip = jetpackClip.asset;
  if (jetpackSound.clip) jetpackSound.Play();
}

void CharacterMovement::StopJetpackSound() { jetpackSound.Stop(); }

}  // namespace TavrelGames::Aerowisp::Character::Controls

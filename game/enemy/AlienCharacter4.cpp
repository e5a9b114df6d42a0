/*
 * Runs a chain of delayed calls that renews itself. The timer fires JumpAttack, which re-arms it
 * while the player is out of range, and otherwise halts the creature and triggers the jump.
 * JumpDone lifts the halt and arms the next timer. JumpDone and CircelWaveAttack are not called
 * here but registered as operations, to be called by name.
 */
#include "game/enemy/AlienCharacter4.h"

#include "engine/core/Random.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void AlienCharacter4::Reflect(engine::TypeBuilder& t) {
  AlienCreatureAI::Reflect(t);
  t.Field("bulletSpawner", &AlienCharacter4::bulletSpawner)
      .Field("numberOfWavesPerAttack", &AlienCharacter4::numberOfWavesPerAttack)
      .Field("timeBetweenWave", &AlienCharacter4::timeBetweenWave)
      .Field("offsetBetweenDistanceWaves", &AlienCharacter4::offsetBetweenDistanceWaves)
      .Field("minJumpAttackTimeRange", &AlienCharacter4::minJumpAttackTimeRange)
      .Field("maxJumpAttackTimeRange", &AlienCharacter4::maxJumpAttackTimeRange)
      .Operation("JumpAttack", &AlienCharacter4::JumpAttack)
      .Operation("JumpDone", &AlienCharacter4::JumpDone)
      .Operation("CircelWaveAttack", &AlienCharacter4::CircelWaveAttack);
}

void AlienCharacter4::OnStart() {
  AlienCreatureAI::OnStart();
  if (!bulletSpawner) bulletSpawner = GetComponent<Weapon::BulletSpawner>();
}

// Each life starts its own chain of attacks: one that died in the air never reached
// JumpDone, which schedules the next.
void AlienCharacter4::OnActivate() {
  AlienCreatureAI::OnActivate();
  // Cancelling first keeps a call that is still pending from running a second chain beside the new
  // one.
  CancelCalls("JumpAttack");
  ScheduleJumpAttack();
}

void AlienCharacter4::ScheduleJumpAttack() {
  CallLater("JumpAttack", engine::Random::Range(minJumpAttackTimeRange, maxJumpAttackTimeRange));
}

void AlienCharacter4::JumpAttack() {
  if (!playerIsInRange) {
    ScheduleJumpAttack();
    return;
  }
  // The base's physics step holds the horizontal velocity at 0 while this is false; JumpDone or
  // the next activation sets it back.
  canMove = false;
  Jump();
}

void AlienCharacter4::Jump() {
  // At 0 health no trigger is set, so a timer that fires after death starts no jump animation.
  if (health && health->currentHealth > 0) AlienCreatureAI::Jump();
}

void AlienCharacter4::JumpDone() {
  canMove = true;
  ScheduleJumpAttack();
}

void AlienCharacter4::CircelWaveAttack() {
  if (bulletSpawner) bulletSpawner->ReleaseCircleWaves(numberOfWavesPerAttack, timeBetweenWave, offsetBetweenDistanceWaves);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

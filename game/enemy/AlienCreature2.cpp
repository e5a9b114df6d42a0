/*
 * Ties a repeating Shoot call to the base class's range events. The base handler runs first, since
 * playerIsInRange decides whether shooting starts or stops. Leaving range and deactivation both
 * end in StopShooting, which gives movement back.
 */
#include "game/enemy/AlienCreature2.h"

namespace TavrelGames::Aerowisp::Enemy {

void AlienCreature2::Reflect(engine::TypeBuilder& t) {
  AlienCreatureAI::Reflect(t);
  t.Field("bulletSpawner", &AlienCreature2::bulletSpawner).Operation("Shoot", &AlienCreature2::Shoot);
}

void AlienCreature2::OnStart() {
  // The base OnStart is not called, so SetIdleState is never scheduled here.
  if (!bulletSpawner) bulletSpawner = GetComponent<Weapon::BulletSpawner>();
}

void AlienCreature2::EnterRange(const engine::Collision& other) {
  AlienCreatureAI::EnterRange(other);
  // Every entry while the player is in range adds one more repetition.
  if (playerIsInRange) CallRepeating("Shoot", 0, shootingIntervall);
}

void AlienCreature2::LeaveRange(const engine::Collision& other) {
  AlienCreatureAI::LeaveRange(other);
  if (!playerIsInRange) StopShooting();
}

void AlienCreature2::ForgetContacts() {
  AlienCreatureAI::ForgetContacts();
  StopShooting();
}

void AlienCreature2::StopShooting() {
  CancelCalls("Shoot");
  // A trigger still waiting in the animator could otherwise play one more shot after the player
  // has left.
  ResetTrigger(animatorShootIdTag);
  canMove = true;
}

void AlienCreature2::Shoot() {
  if (!health || health->currentHealth <= 0) return;
  canMove = false;
  if (bulletSpawner) bulletSpawner->SetDegreeToFireBullet(facingRight ? 0.0f : 180.0f);
  SetTrigger(animatorShootIdTag);
}

}  // namespace TavrelGames::Aerowisp::Enemy

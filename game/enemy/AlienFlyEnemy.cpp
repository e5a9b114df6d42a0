/*
 * Couples a flier's movement agent with a timed bomb drop in three stages. A repeating call starts
 * the drop animation, DropBomb takes a bomb from the pool and places it, and BombDropped opens the
 * way for the next round. Solid contacts are counted to block the release, and death stops the
 * agent. Activation resets all of this state, so a copy can be used repeatedly.
 */
#include "game/enemy/AlienFlyEnemy.h"

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/enemy/TransformGetter.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void AlienFlyEnemy::Reflect(engine::TypeBuilder& t) {
  t.Field("dropBombInterval", &AlienFlyEnemy::dropBombInterval)
      .Field("randomizeDropInterval", &AlienFlyEnemy::randomizeDropInterval)
      .Field("minDropInterval", &AlienFlyEnemy::minDropInterval)
      .Field("maxDropInterval", &AlienFlyEnemy::maxDropInterval)
      .Field("xOffset", &AlienFlyEnemy::xOffset)
      .Field("yOffset", &AlienFlyEnemy::yOffset)
      .Field("HoverAudioObject", &AlienFlyEnemy::HoverAudioObject)
      .Field("destinationSetter", &AlienFlyEnemy::destinationSetter)
      .Field("characterController", &AlienFlyEnemy::characterController)
      .Field("health", &AlienFlyEnemy::health)
      .Field("path", &AlienFlyEnemy::path)
      .Operation("DropBombAnimation", &AlienFlyEnemy::DropBombAnimation)
      .Operation("DropBomb", &AlienFlyEnemy::DropBomb)
      .Operation("BombDropped", &AlienFlyEnemy::BombDropped);
}

void AlienFlyEnemy::OnCreate() {
  animator = GetComponent<engine::Animator>();
  if (!destinationSetter) destinationSetter = GetComponent<engine::DestinationSetter>();
  if (destinationSetter) destinationSetter->SetTarget(TransformGetter::GetTargetTransform());
  if (!characterController) characterController = GetComponent<engine::CharacterController>();
  if (!health) health = GetComponent<EnemyHealth>();
  if (!path) path = GetComponent<engine::PathAgent>();
  // The drawn value replaces dropBombInterval before OnActivate hands it to the repeating call, so
  // a copy keeps its rhythm across activations.
  if (randomizeDropInterval) dropBombInterval = engine::Random::Range(minDropInterval, maxDropInterval);
}

void AlienFlyEnemy::OnStart() {
  if (health) health->DoOnDeath.Add(this, [this] { SetCanMove(false); });
  engine::GameObject* poolObject = world().FindWithTag(bombPoolTag);
  // With no tagged object the pool stays null, and DropBomb returns without a bomb.
  bombPool = poolObject ? poolObject->GetComponent<Utilities::PoolSystem>() : nullptr;
}

void AlienFlyEnemy::OnActivate() {
  currentlyDroppingBomb = false;
  // A deactivated object hears no contact ends: it comes back touching nothing.
  solidContacts_ = 0;
  currentlyColliding = false;
  if (animator) animator->ResetTrigger(bombDropAnimTriggerName);
  if (HoverAudioObject) HoverAudioObject->SetActive(true);
  SetCanMove(true);
  // The first drop starts after 1 second, the later ones at the interval.
  CallRepeating("DropBombAnimation", 1, dropBombInterval);
}

void AlienFlyEnemy::OnDeactivate() {
  if (HoverAudioObject) HoverAudioObject->SetActive(false);
  // Each activation starts a new repetition; one left over from before would run beside it.
  CancelCalls();
}

void AlienFlyEnemy::OnCollisionBegin(const engine::Collision&) {
  ++solidContacts_;
  currentlyColliding = true;
}

void AlienFlyEnemy::OnCollisionEnd(const engine::Collision&) {
  // An end event for a contact from before the reset in OnActivate must not take the count below
  // 0, or a later contact would go unnoticed.
  if (solidContacts_ > 0) --solidContacts_;
  currentlyColliding = solidContacts_ > 0;
}

void AlienFlyEnemy::SetCanMove(bool on) {
  if (path) path->canMove = on;
}

void AlienFlyEnemy::DropBombAnimation() {
  // Skips a round while the previous drop is unfinished; BombDropped or a new activation clears
  // the flag.
  if (currentlyDroppingBomb) return;
  currentlyDroppingBomb = true;
  if (animator) animator->SetTrigger(bombDropAnimTriggerName);
}

void AlienFlyEnemy::DropBomb() {
  if (currentlyColliding || !bombPool) return;
  engine::GameObject* bomb = bombPool->GetObjectFromPool();
  if (!bomb) return;
  const engine::Vec3 at = transform().position();
  // Placed before it is activated, so the bomb does not start at the position of its last use.
  bomb->transform().SetPosition(engine::Vec3{at.x + xOffset, at.y + yOffset, at.z});
  bomb->SetActive(true);
  if (animator) animator->ResetTrigger(bombDropAnimTriggerName);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

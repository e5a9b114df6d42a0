#include "game/enemy/AlienCreatureAI.h"

#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void AlienCreatureAI::Reflect(engine::TypeBuilder& t) {
  BaseCharacterMovement::Reflect(t);
  t.Field("shouldIdleInIntervall", &AlienCreatureAI::shouldIdleInIntervall)
      .Field("walkingSpeed", &AlienCreatureAI::walkingSpeed)
      .Field("runningSpeed", &AlienCreatureAI::runningSpeed)
      .Field("rangeCheck", &AlienCreatureAI::rangeCheck)
      .Field("animatorWalkParam", &AlienCreatureAI::animatorWalkParam)
      .Field("animatorRunParam", &AlienCreatureAI::animatorRunParam)
      .Field("animatorIdleParam", &AlienCreatureAI::animatorIdleParam)
      .Operation("SetIdleState", &AlienCreatureAI::SetIdleState);
}

void AlienCreatureAI::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!health) health = GetComponent<EnemyHealth>();
  if (!body) body = GetComponent<engine::Rigidbody>();
  // The flag makes OnPhysicsStep stop the body sideways; OnActivate clears it when the object is
  // used again.
  if (health) health->DoOnDeath.Add(this, [this] { isDead = true; });
  if (!rangeCheck) rangeCheck = GetComponentInChildren<RangeCheck>(true);
  if (rangeCheck) {
    rangeCheck->DoOnEnterRange.Add(this, [this](const engine::Collision& c) { EnterRange(c); });
    rangeCheck->DoOnLeaveRange.Add(this, [this](const engine::Collision& c) { LeaveRange(c); });
  }
}

void AlienCreatureAI::OnStart() {
  // The first rest is requested without delay, then one every 12 seconds; SetIdleState drops the
  // request while the player is in range.
  if (shouldIdleInIntervall) CallRepeating("SetIdleState", 0, 12);
}

// A copy from the pool starts its life walking, whatever its last one ended in.
void AlienCreatureAI::OnActivate() {
  canMove = true;
  isDead = false;
  shouldIdle = false;
  tmpTimer = 0;
  isWalking = false;
  isRunning = false;
}

void AlienCreatureAI::ForgetContacts() {
  playerIsInRange = false;
  stayedInTrigger = false;
  markerTouches_ = 0;
}

void AlienCreatureAI::SetIdleState() {
  if (playerIsInRange) return;
  // With both flags cleared, MoveAlgorithm sees a change after the rest and sets the walk or run
  // trigger again.
  isWalking = false;
  isRunning = false;
  shouldIdle = true;
}

void AlienCreatureAI::OnPhysicsStep() {
  const float dt = engine::Time::FixedDeltaTime();
  if (shouldIdle) {
    IdleAnimation();
    tmpTimer += dt;
    // A rest runs its full time even if the player comes into range meanwhile, because
    // MoveAlgorithm is not called until shouldIdle is false.
    if (tmpTimer > idleTime) {
      tmpTimer = 0;
      shouldIdle = false;
    }
    tmpXSpeed = 0;
  } else {
    MoveAlgorithm();
  }
  if (!body) return;
  // The vertical velocity is read back and written unchanged, so falling goes on in both branches.
  const float vertical = body->velocity().y;
  if (canMove && !isDead) {
    ApplyFacing();
    body->SetVelocity({tmpXSpeed, vertical});
  } else {
    body->SetVelocity({0, vertical});
  }
}

void AlienCreatureAI::MoveAlgorithm() {
  float speed;
  if (playerIsInRange) {
    // The animation trigger is set only when the gait changes, not at each step.
    if (!isRunning) {
      isWalking = false;
      isRunning = true;
      RunAnimation();
    }
    speed = runningSpeed;
  } else {
    if (!isWalking) {
      isWalking = true;
      isRunning = false;
      WalkAnimation();
    }
    speed = walkingSpeed;
  }
  // The configured speed times the step, not the speed itself, is the velocity.
  tmpXSpeed = speed * engine::Time::FixedDeltaTime();
}

void AlienCreatureAI::ApplyFacing() {
  deltaMovement = {tmpXSpeed, 0};
  FlipChar();
}

void AlienCreatureAI::TurnAround() {
  // Both speeds change sign together, so a switch between walking and running keeps the direction.
  walkingSpeed = -walkingSpeed;
  runningSpeed = -runningSpeed;
}

// A marker turns the creature once when it meets any of its areas (the body, the range
// area), and not again until every such touch has ended: the steps spent inside do not
// turn it back towards the wall it guards.
void AlienCreatureAI::OnTriggerBegin(const engine::Collision& other) {
  if (other.CompareTag(turnAroundCollisionTag)) MeetMarker();
}

// A marker whose entry went unheard (the copy came out of its pool inside it).
void AlienCreatureAI::OnTriggerStay(const engine::Collision& other) {
  if (!stayedInTrigger && other.CompareTag(turnAroundCollisionTag)) MeetMarker();
}

void AlienCreatureAI::OnTriggerEnd(const engine::Collision& other) {
  if (!other.CompareTag(turnAroundCollisionTag) || markerTouches_ == 0) return;
  if (--markerTouches_ == 0) stayedInTrigger = false;
}

void AlienCreatureAI::MeetMarker() {
  if (markerTouches_++ > 0) return;
  stayedInTrigger = true;
  TurnAround();
}

void AlienCreatureAI::EnterRange(const engine::Collision& other) {
  // A marker in the range area is met by the creature's own trigger handling above.
  if (other.CompareTag(PlayerTag)) playerIsInRange = true;
}

void AlienCreatureAI::LeaveRange(const engine::Collision& other) {
  if (other.CompareTag(PlayerTag)) playerIsInRange = false;
}

void AlienCreatureAI::SetTrigger(const std::string& name) {
  if (animator) animator->SetTrigger(name);
}

void AlienCreatureAI::ResetTrigger(const std::string& name) {
  if (animator) animator->ResetTrigger(name);
}

void AlienCreatureAI::WalkAnimation() { SetTrigger(animatorWalkParam); }
void AlienCreatureAI::RunAnimation() { SetTrigger(animatorRunParam); }
void AlienCreatureAI::IdleAnimation() { SetTrigger(animatorIdleParam); }
void AlienCreatureAI::Jump() { SetTrigger(jumpTrigger); }
void AlienCreatureAI::ShootAnimation() { SetTrigger(shootTrigger); }

}  // namespace TavrelGames::Aerowisp::Character::Enemy

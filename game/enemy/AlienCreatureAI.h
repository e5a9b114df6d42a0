#pragma once
// A ground creature: walks along the floor, runs while the player is in range,
// rests now and then and turns at "TurnAround" markers. The base of the attacking
// kinds, which override the virtual steps.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/BaseCharacterMovement.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/RangeCheck.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class AlienCreatureAI : public Character::BaseCharacterMovement {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.AlienCreatureAI";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* turnAroundCollisionTag = "TurnAround";
  static constexpr float idleTime = 2.0f;  // seconds of a rest
  static constexpr const char* jumpTrigger = "jump";
  static constexpr const char* shootTrigger = "shoot";

  bool shouldIdle = false;
  engine::Ref<RangeCheck> rangeCheck;
  float tmpTimer = 0;       // seconds into the current rest
  float tmpXSpeed = 0;      // horizontal velocity of the current step
  bool stayedInTrigger = false;  // inside a marker that has turned it
  std::string animatorWalkParam = "walk";
  std::string animatorRunParam = "run";
  std::string animatorIdleParam = "idle";

  void SetIdleState();
  // Whether its own behaviour moves it this step (not resting, halted by an attack or dead).
  bool MeansToMove() const { return canMove && !isDead && tmpXSpeed != 0; }
  void OnPhysicsStep() override;
  void OnTriggerBegin(const engine::Collision& other) override;
  void OnTriggerStay(const engine::Collision& other) override;
  void OnTriggerEnd(const engine::Collision& other) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  // A deactivated object hears no contact ends: the copy leaves its pool touching nothing.
  void OnDeactivate() override { ForgetContacts(); }

  virtual void ForgetContacts();
  virtual void MoveAlgorithm();
  virtual void EnterRange(const engine::Collision& other);
  virtual void LeaveRange(const engine::Collision& other);
  virtual void WalkAnimation();
  virtual void RunAnimation();
  virtual void IdleAnimation();
  virtual void Jump();
  virtual void ShootAnimation();

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void TurnAround();
  void MeetMarker();
  void ApplyFacing();

  bool shouldIdleInIntervall = true;
  float walkingSpeed = -4.3f;   // sign is the direction (negative: left)
  float runningSpeed = -8.7f;
  bool playerIsInRange = false;
  bool canMove = true;
  bool isDead = false;
  bool isWalking = false;
  bool isRunning = false;
  engine::Ref<EnemyHealth> health;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Animator> animator;

 private:
  int markerTouches_ = 0;  // of its areas with a marker inside
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

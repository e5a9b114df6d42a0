#pragma once
// The bomb-dropping flier: its path agent takes it to the TransformGetter's object
// around the level's walls, and at every drop interval its drop animation releases a
// bomb below it (DropBomb) and ends (BombDropped). It stops moving when it dies.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/nav/DestinationSetter.h"
#include "engine/nav/PathAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemy/EnemyHealth.h"
#include "game/weapon/PoolSystem.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class AlienFlyEnemy : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.AlienFlyEnemy";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* bombPoolTag = "BombPool";
  static constexpr const char* bombDropAnimTriggerName = "drop";

  float dropBombInterval = 4;   // seconds between drops
  bool randomizeDropInterval = true;  // drawn once per copy, when it is created
  float minDropInterval = 2;    // seconds
  float maxDropInterval = 5;    // seconds
  float xOffset = 0;            // units from the flier to the released bomb
  float yOffset = 0;
  bool currentlyDroppingBomb = false;
  engine::Ref<engine::Animator> animator;              // taken from the object when created
  engine::Ref<Utilities::PoolSystem> bombPool;         // the pool tagged "BombPool", found at start
  engine::Ref<engine::GameObject> HoverAudioObject;    // active while the flier is
  engine::Ref<engine::DestinationSetter> destinationSetter;
  engine::Ref<engine::CharacterController> characterController;  // moves it for the agent
  engine::Ref<EnemyHealth> health;
  engine::Ref<engine::PathAgent> path;
  bool currentlyColliding = false;  // in at least one solid contact: no bomb is released

  void DropBombAnimation();
  void DropBomb();
  void BombDropped() { currentlyDroppingBomb = false; }
  // Whether its agent is taking it somewhere (alive and not yet at the target).
  bool MeansToMove() const { return path && path->canMove && !path->reachedDestination(); }

  void OnCollisionBegin(const engine::Collision&) override;
  void OnCollisionEnd(const engine::Collision&) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void SetCanMove(bool on);
  // Contacts are counted: the end of one of two (a wall and the player) leaves it colliding.
  int solidContacts_ = 0;
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

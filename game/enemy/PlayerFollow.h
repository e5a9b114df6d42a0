#pragma once
// A flier that keeps a constant horizontal speed and turns to head for the player
// whenever the player passes its x position. Its vertical speed is left to the body
// (a kinematic one keeps its height).

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class PlayerFollow : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.PlayerFollow";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* playerTag = "Player";

  bool randomizeXSpeedForEachClone = false;
  float minXSpeed = 1;   // units per second
  float maxXSpeed = 10;  // units per second
  bool canMoveAlongXAxis = true;
  bool canMoveAlongYAxis = false;
  bool canTurn = true;

  // Sets the horizontal speed to 0 until the next activation (for the animations).
  void Stop() { xSpeed = 0; }
  // Whether it flies this step towards somewhere it is not yet: over or under the player
  // it only turns back and forth.
  bool MeansToMove() const;

  void OnFrame() override;
  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void OnDeactivate() override;

  virtual void Move();
  virtual void ApplyForce();

  engine::Ref<engine::GameObject> targetTransform;  // the player, whose placement it follows
  bool findPlayer = true;
  engine::Ref<engine::Rigidbody> body;  // receives the velocity
  float xSpeed = 0;          // units per second, the magnitude
  float ySpeed = 0;          // units per second; computed into yAcceleration, never applied
  float xAcceleration = 0;   // horizontal velocity of this step, units per second
  float yAcceleration = 0;
  float initialSpeed = 0;    // units per second, restored at each activation
  bool moveLeft = false;

 private:
  void Mirror();
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

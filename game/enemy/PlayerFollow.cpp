/*
 * Steers a flier in two stages. OnFrame compares its x with the target's and flips moveLeft;
 * OnPhysicsStep turns that direction and xSpeed into a velocity and writes it to the body. xSpeed
 * drops to 0 on Stop or deactivation, and initialSpeed brings it back at the next activation.
 */
#include "game/enemy/PlayerFollow.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void PlayerFollow::Reflect(engine::TypeBuilder& t) {
  t.Field("findPlayer", &PlayerFollow::findPlayer)
      .Field("body", &PlayerFollow::body)
      .Field("xSpeed", &PlayerFollow::xSpeed)
      .Field("randomizeXSpeedForEachClone", &PlayerFollow::randomizeXSpeedForEachClone)
      .Field("minXSpeed", &PlayerFollow::minXSpeed)
      .Field("maxXSpeed", &PlayerFollow::maxXSpeed)
      .Field("canMoveAlongXAxis", &PlayerFollow::canMoveAlongXAxis)
      .Field("ySpeed", &PlayerFollow::ySpeed)
      .Field("canMoveAlongYAxis", &PlayerFollow::canMoveAlongYAxis)
      .Field("canTurn", &PlayerFollow::canTurn)
      .Operation("Stop", &PlayerFollow::Stop);
}

// Keeps the configured speed before anything sets xSpeed to 0.
void PlayerFollow::OnCreate() { initialSpeed = xSpeed; }

void PlayerFollow::OnActivate() {
  if (randomizeXSpeedForEachClone) initialSpeed = engine::Random::Range(minXSpeed, maxXSpeed);
  xSpeed = initialSpeed;
}

void PlayerFollow::OnStart() {
  // The target is looked up once; without one the flier keeps its direction.
  if (!findPlayer) return;
  if (engine::GameObject* player = world().FindWithTag(playerTag)) targetTransform = player;
}

void PlayerFollow::OnDeactivate() { xSpeed = 0; }

void PlayerFollow::OnFrame() {
  if (!targetTransform || !canTurn) return;
  const float x = transform().position().x, targetX = targetTransform->transform().position().x;
  // Direction and mirroring change together, and only on a real change of side, so the picture
  // stays in step with moveLeft. At equal x neither branch runs.
  if (x > targetX && !moveLeft) {
    moveLeft = true;
    Mirror();
  } else if (x < targetX && moveLeft) {
    moveLeft = false;
    Mirror();
  }
}

bool PlayerFollow::MeansToMove() const {
  constexpr float kOverThePlayerUnits = 1;
  // Reads the velocity left by the latest Move, so it is false before the first physics step.
  if (xAcceleration == 0) return false;
  if (!targetTransform || !canTurn) return true;
  // With the flier at 5 and the player at 5.8 the distance is 0.8, which gives false; at 6.5 it is
  // 1.5, which gives true.
  return std::abs(transform().position().x - targetTransform->transform().position().x) > kOverThePlayerUnits;
}

void PlayerFollow::Mirror() {
  engine::Vec3 scale = transform().localScale();
  scale.x = -scale.x;
  transform().SetLocalScale(scale);
}

void PlayerFollow::OnPhysicsStep() {
  // Move must come first, since ApplyForce sends the values it computes.
  Move();
  ApplyForce();
}

void PlayerFollow::Move() {
  xAcceleration = canMoveAlongXAxis ? (moveLeft ? -xSpeed : xSpeed) : 0;
  yAcceleration = canMoveAlongYAxis ? ySpeed : 0;
}

void PlayerFollow::ApplyForce() {
  if (body) body->SetVelocity({xAcceleration, body->velocity().y});
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

#include "game/enemy/StupidFly.h"

#include "engine/physics/Collision.h"

namespace TavrelGames::Aerowisp::Character::Enemy::Alien::AlienFly {

void StupidFly::OnCreate() {
  findPlayer = false;  // without a target the direction check never turns it
  PlayerFollow::OnCreate();
}

void StupidFly::OnCollisionBegin(const engine::Collision& other) {
  if (other.CompareTag(groundTag) || other.CompareTag(flyTag)) moveLeft = !moveLeft;
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy::Alien::AlienFly

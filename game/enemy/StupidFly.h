#pragma once
// A following flier that ignores the player: it flies straight on and turns back at
// each solid contact with the ground or another fly, without mirroring its picture.

#include "game/enemy/PlayerFollow.h"

namespace TavrelGames::Aerowisp::Character::Enemy::Alien::AlienFly {

class StupidFly : public Enemy::PlayerFollow {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.Alien.AlienFly.StupidFly";
  static void Reflect(engine::TypeBuilder& t) { PlayerFollow::Reflect(t); }

  static constexpr const char* groundTag = "Ground";
  static constexpr const char* flyTag = "AlienFly";

  void OnCollisionBegin(const engine::Collision& other) override;

 protected:
  void OnCreate() override;
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy::Alien::AlienFly

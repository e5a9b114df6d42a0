#pragma once
// A ground creature that never rests and, while the player is in range, stands
// and shoots every 0.4 s along its facing.

#include "game/enemy/AlienCreatureAI.h"
#include "game/weapon/BulletSpawner.h"

namespace TavrelGames::Aerowisp::Enemy {

class AlienCreature2 : public Character::Enemy::AlienCreatureAI {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Enemy.AlienCreature2";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* animatorShootIdTag = "shoot";
  static constexpr float shootingIntervall = 0.4f;  // seconds

  engine::Ref<Weapon::BulletSpawner> bulletSpawner;

  void Shoot();

 protected:
  void OnStart() override;
  void EnterRange(const engine::Collision& other) override;
  void LeaveRange(const engine::Collision& other) override;
  // The player in range when the copy left goes with the shooting it had started.
  void ForgetContacts() override;
  void WalkAnimation() override {}
  void IdleAnimation() override {}
  void RunAnimation() override {}

 private:
  void StopShooting();
};

}  // namespace TavrelGames::Aerowisp::Enemy

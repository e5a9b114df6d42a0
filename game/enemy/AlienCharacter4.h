#pragma once
// A ground creature that, at random intervals while the player is in range, halts
// and jumps; its jump animation releases waves of bullet rings.

#include "game/enemy/AlienCreatureAI.h"
#include "game/weapon/BulletSpawner.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class AlienCharacter4 : public AlienCreatureAI {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.AlienCharacter4";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<Weapon::BulletSpawner> bulletSpawner;
  int numberOfWavesPerAttack = 3;
  float timeBetweenWave = 0.7f;             // seconds
  float offsetBetweenDistanceWaves = 2.5f;  // degrees each ring turns against the previous
  float minJumpAttackTimeRange = 1;         // seconds
  float maxJumpAttackTimeRange = 2.2f;

  void JumpAttack();
  void JumpDone();
  void CircelWaveAttack();

 protected:
  void OnStart() override;
  void OnActivate() override;
  void Jump() override;

 private:
  void ScheduleJumpAttack();
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

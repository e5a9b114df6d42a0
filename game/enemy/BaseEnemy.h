#pragma once
// What makes an object an enemy: contact damage to the player and the reward for
// a kill, both scaled by the enemy's level. Activated by a spawner, it leaves the
// scene through Disable at the end of its death animation.

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/character/PlayerHealth.h"
#include "game/enemy/EnemyHealth.h"
#include "game/items/ItemDropper.h"
#include "game/session/PointIndicator.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class EnemySpawner;

class BaseEnemy : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.BaseEnemy";
  static void Reflect(engine::TypeBuilder& t);

  int baseDamageToPlayer = 1;
  int damageToPlayerOnContact = 1;      // recomputed at each activation
  int damagePerLevel = 1;
  int damagePerDifficulty = 1;
  int maxDamageToPlayer = 750;
  int points = 10;                      // the template's base; from activation on, a kill's worth
  int coinReward = 1;
  int _basepoints = 0;                  // the template's points
  int levelDifficultyDamageMultiplier = 1;
  engine::Ref<PointIndicator> pointIndicator;
  engine::Ref<PlayerHealth> playerHealth;   // remembered at the first contact
  engine::Ref<EnemyHealth> enemyHealth;
  engine::Ref<Items::ItemDropper> itemDropper;  // this object's when unset; optional
  engine::Ref<EnemySpawner> enemySpawnerSpawnedFrom;

  void IncreaseLevel(int amount);
  void Disable();
  // The death animation lets the copy leave a pick-up behind, if it has a drop table.
  void DropItemIfItemDropper();
  // Without the maxDamageToPlayer cap.
  int CalculateDamageToPlayerOnContact(int level, int difficulty) const;

  void OnCollisionBegin(const engine::Collision& collision) override;

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void CreditKill();
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

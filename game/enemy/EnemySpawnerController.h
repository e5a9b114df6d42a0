#pragma once
// Knows the level's spawn points and makes all of them spawn at once: at the
// level's start and at the start of each round.

#include <vector>

#include "engine/scene/TypeRegistry.h"
#include "game/enemy/EnemySpawner.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class EnemySpawnerController : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.EnemySpawnerController";
  static void Reflect(engine::TypeBuilder& t);

  static EnemySpawnerController* Instance() { return instance_.get(); }

  std::vector<engine::Ref<EnemySpawner>> enemySpawners;  // in spawning order

  // Each spawner with its own increaseLevelAmount.
  void SpawnAtAllPoints(bool forceSpawn);
  void SpawnAtAllPoints(int levelIncrease, bool forceSpawn);

 protected:
  void OnActivate() override;
  void OnStart() override { SpawnAtAllPoints(true); }
  void OnDeactivate() override;

 private:
  static inline engine::Ref<EnemySpawnerController> instance_;
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

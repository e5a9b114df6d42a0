#include "game/enemy/EnemySpawnerController.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void EnemySpawnerController::Reflect(engine::TypeBuilder& t) {
  t.Field("enemySpawners", &EnemySpawnerController::enemySpawners);
}

void EnemySpawnerController::SpawnAtAllPoints(bool forceSpawn) {
  for (const auto& spawner : enemySpawners)
    if (spawner) spawner->SpawnCharacter(spawner->increaseLevelAmount, forceSpawn);
}

void EnemySpawnerController::SpawnAtAllPoints(int levelIncrease, bool forceSpawn) {
  for (const auto& spawner : enemySpawners)
    if (spawner) spawner->SpawnCharacter(levelIncrease, forceSpawn);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

/*
 * Passes one spawn request on to every listed spawner. While active it is the current instance and
 * the game handler's round spawner, so a new round reaches SpawnAtAllPoints with the round's level
 * increase.
 */
#include "game/enemy/EnemySpawnerController.h"

#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void EnemySpawnerController::Reflect(engine::TypeBuilder& t) {
  t.Field("enemySpawners", &EnemySpawnerController::enemySpawners);
}

// The enemies of a new Normal-mode round come from every point, forced past the limits.
void EnemySpawnerController::OnActivate() {
  instance_ = this;
  Data::GameHandler::SetRoundSpawner(this, [this](int32_t levelIncrease) { SpawnAtAllPoints(levelIncrease, true); });
}

// The registered callback captures this object, so it is withdrawn as soon as the controller goes
// inactive.
void EnemySpawnerController::OnDeactivate() {
  instance_ = nullptr;
  Data::GameHandler::RemoveRoundSpawner(this);
}

void EnemySpawnerController::SpawnAtAllPoints(bool forceSpawn) {
  for (const auto& spawner : enemySpawners)
    if (spawner) spawner->SpawnCharacter(spawner->increaseLevelAmount, forceSpawn);
}

// One level increase for all points, in place of each spawner's own; empty references are skipped.
void EnemySpawnerController::SpawnAtAllPoints(int levelIncrease, bool forceSpawn) {
  for (const auto& spawner : enemySpawners)
    if (spawner) spawner->SpawnCharacter(levelIncrease, forceSpawn);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

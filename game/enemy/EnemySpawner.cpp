/*
 * Takes enemy copies from pools and activates them at the spawner's position. Start, timer, score
 * and touch all lead to SpawnCharacter, which checks the limits, counts the copy and links it to
 * its spawner before placing and activating it. EnemyDied takes a copy out of the counts again.
 * The list of counted copies and its total are shared between spawners, while
 * enemiesSpawnedAtThisSpawner belongs to one.
 */
#include "game/enemy/EnemySpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "game/enemy/BaseEnemy.h"
#include "game/session/GameHandler.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void EnemySpawner::Reflect(engine::TypeBuilder& t) {
  t.Field("poolSystems", &EnemySpawner::poolSystems)
      .Field("spawnAtStart", &EnemySpawner::spawnAtStart)
      .Field("spawnRepeatedly", &EnemySpawner::spawnRepeatedly)
      .Field("timeToSpawnObject", &EnemySpawner::timeToSpawnObject)
      .Field("spawnOnPoints", &EnemySpawner::spawnOnPoints)
      .Field("pointsIntervall", &EnemySpawner::pointsIntervall)
      .Field("spawnOnCollisionOrTrigger", &EnemySpawner::spawnOnCollisionOrTrigger)
      .Field("maximumEnemySpwansAtOnce", &EnemySpawner::maximumEnemySpwansAtOnce)
      .Field("shouldIncreaseLevelAtSpawn", &EnemySpawner::shouldIncreaseLevelAtSpawn)
      .Field("increaseLevelAmount", &EnemySpawner::increaseLevelAmount)
      .Field("playSoundOnSpawn", &EnemySpawner::playSoundOnSpawn)
      .Field("spawnClip", &EnemySpawner::spawnClip)
      .Field("spawnPitchVariation", &EnemySpawner::spawnPitchVariation)
      .Operation("SpawnCharacterRepeatedlyWithLevelIncrease", &EnemySpawner::SpawnCharacterRepeatedlyWithLevelIncrease)
      .Operation("SpawnCharacterRepeatedly", &EnemySpawner::SpawnCharacterRepeatedly);
}

void EnemySpawner::OnCreate() {
  // Only an empty list is caught here; an unset entry passes and makes SpawnCharacter return false
  // when it is drawn.
  if (poolSystems.empty()) {
    engine::Log::Warning("No pool system is initialized. Destroying " + gameObject().name());
    engine::Destroy(&gameObject());
  }
}

void EnemySpawner::OnStart() {
  spawnedEnemies->clear();
  *TotalEnemiesSpawned = static_cast<int>(spawnedEnemies->size());
  if (spawnAtStart) SpawnCharacter(0, false);
  // The method is chosen once, by a name that must match an Operation in Reflect. The random first
  // delay, between 0 and one full period, keeps spawners that start together from firing in step.
  if (spawnRepeatedly)
    CallRepeating(shouldIncreaseLevelAtSpawn ? "SpawnCharacterRepeatedlyWithLevelIncrease" : "SpawnCharacterRepeatedly",
                  engine::Random::Range(0.0f, timeToSpawnObject), timeToSpawnObject);
}

void EnemySpawner::OnActivate() {
  if (spawnOnPoints && Data::GameHandler::Instance()) {
    Data::GameHandler::AddDoOnScoreUpdateDelegate(this, [this](int64_t score) { DoOnPointsReached(score); });
    listening_ = true;
  }
}

void EnemySpawner::OnDeactivate() {
  // Only a listener that was added is taken back.
  if (listening_ && Data::GameHandler::Instance()) Data::GameHandler::RemoveDoOnScoreUpdateDelegate(this);
  listening_ = false;
}

bool EnemySpawner::SpawnCharacter(int levelIncrease, bool forceSpawn) {
  if (poolSystems.empty()) return false;
  // The upper bound is exclusive, so three pools give an index from 0 to 2.
  const auto& pool =
      poolSystems.size() == 1 ? poolSystems.front() : poolSystems[engine::Random::Range(0, static_cast<int>(poolSystems.size()))];
  if (!pool) return false;
  engine::GameObject* copy = pool->GetObjectFromPool();
  if (!copy) return false;
  // A copy without a BaseEnemy skips the limits and the counting but is still placed and
  // activated.
  if (auto* enemy = copy->GetComponent<BaseEnemy>()) {
    // Forced spawns pass both limits yet are counted below, so they use up room for later unforced
    // ones.
    if (!forceSpawn &&
        (*TotalEnemiesSpawned >= *MaximumAmountOfEnemiesAtOnce || enemiesSpawnedAtThisSpawner >= maximumEnemySpwansAtOnce))
      return false;
    *TotalEnemiesSpawned += 1;
    enemiesSpawnedAtThisSpawner += 1;
    spawnedEnemies->emplace_back(copy);
    enemy->enemySpawnerSpawnedFrom = this;
    enemy->IncreaseLevel(levelIncrease);
  }
  // Placed before activation, so whatever runs on activation already sees the spawn point.
  copy->transform().SetPosition(transform().position());
  copy->SetActive(true);
  return true;
}

void EnemySpawner::EnemyDied(engine::GameObject* g) {
  enemiesSpawnedAtThisSpawner -= 1;
  auto it = std::find(spawnedEnemies->begin(), spawnedEnemies->end(), g);
  if (it != spawnedEnemies->end()) spawnedEnemies->erase(it);
  *TotalEnemiesSpawned = static_cast<int>(spawnedEnemies->size());
}

void EnemySpawner::DoOnPointsReached(int64_t amount) {
  // An interval of 0 turns score spawns off and keeps the division below from dividing by zero.
  if (pointsIntervall == 0) return;
  // Integer division numbers the score steps: with 5000, a score of 12000 gives 2. A jump from
  // 4000 to 16000 goes from 0 to 3 and still asks for one spawn.
  newResult = static_cast<int32_t>(amount) / pointsIntervall;
  if (newResult == oldResult) return;
  spawnSound_.pitchVariation = spawnPitchVariation;
  if (playSoundOnSpawn && spawnClip && SpawnCharacter(increaseLevelAmount, false)) spawnSound_.PlayOneShot(spawnClip.asset);
  // Stored even when nothing was spawned, so a step refused by the limits is not tried again at
  // the next score update.
  oldResult = newResult;
}

void EnemySpawner::OnTouched(const engine::Collision& collision) {
  if (spawnOnCollisionOrTrigger && collision.CompareTag("Player")) SpawnCharacter(increaseLevelAmount, false);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

#include "bench/level/LoadFactor.h"

#include <unordered_set>

#include "engine/app/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/enemy/EnemySpawner.h"
#include "game/weapon/PoolSystem.h"

namespace aerowisp::bench {
namespace {

using TavrelGames::Aerowisp::Character::Enemy::EnemySpawner;
using TavrelGames::Utilities::PoolSystem;

// The pools have made their copies by the time the scene is loaded, so the missing
// ones are made here; copies holding pools of their own are scaled on the next pass.
void ScaleLoadedScene(engine::World& world, int factor) {
  for (EnemySpawner* spawner : world.FindComponentsOfType<EnemySpawner>(true))
    spawner->maximumEnemySpwansAtOnce *= factor;
  std::unordered_set<PoolSystem*> scaled;
  for (bool found = true; found;) {
    found = false;
    for (PoolSystem* pool : world.FindComponentsOfType<PoolSystem>(true)) {
      if (!scaled.insert(pool).second) continue;
      found = true;
      pool->poolAmount *= factor;
      pool->maximumPoolAmountAllowed *= factor;
      // A multi-template pool grows by drawing when it runs dry; its size is not set by poolAmount.
      if (pool->multiObjectPool) continue;
      while (static_cast<int>(pool->pooledObjects.size()) < pool->poolAmount && pool->AddObjectToPool()) {
      }
    }
  }
}

}  // namespace

void ApplyLoadFactor(engine::Engine& engine, int factor) {
  if (factor == 1) return;
  EnemySpawner::MaximumAmountOfEnemiesAtOnce *= factor;
  engine.scenes().AddSceneLoadedListener(
      [&world = engine.world(), factor](const engine::SceneInfo&) { ScaleLoadedScene(world, factor); });
}

}  // namespace aerowisp::bench

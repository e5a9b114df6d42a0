#include "bench/level/LoadFactor.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/enemy/EnemySpawner.h"
#include "game/weapon/BaseBullet.h"
#include "game/weapon/PoolSystem.h"
#include "game/weapon/PoolType.h"

namespace aerowisp::bench {
namespace {

using TavrelGames::Aerowisp::Character::Enemy::EnemySpawner;
using TavrelGames::Aerowisp::Weapon::BaseBullet;
using TavrelGames::Aerowisp::Weapon::PoolType;
using TavrelGames::Aerowisp::Weapon::PoolTypeMethods;
using TavrelGames::Utilities::PoolSystem;

// Creatures fire only at a player in their reach, and where the bot goes changes with
// the crowd, so more creatures alone do not mean more bullets. Each creature's shot
// therefore leaves as a volley of `factor` projectiles, fanned around its direction.
class CreatureVolleys : public engine::EngineModule {
 public:
  explicit CreatureVolleys(int factor) : factor_(factor) {}

  void SceneLoaded(engine::World& world) {
    pools_.clear();
    seen_.clear();
    const std::string playerPool = PoolTypeMethods::GetPoolTag(PoolType::PlayerBullet);
    for (PoolSystem* pool : world.FindComponentsOfType<PoolSystem>(true)) {
      if (pool->multiObjectPool || pool->pooledObjects.empty() || pool->gameObject().CompareTag(playerPool)) continue;
      const engine::GameObject* copy = pool->pooledObjects.front().get();
      if (copy && copy->GetComponent<BaseBullet>()) pools_[copy->name()] = pool;
    }
  }

  void EndFrame() override {
    std::unordered_set<const BaseBullet*> active;
    for (BaseBullet* shot : engine::World::Current().FindComponentsOfType<BaseBullet>()) {
      active.insert(shot);
      if (seen_.contains(shot)) continue;
      const auto pool = pools_.find(shot->gameObject().name());
      if (pool != pools_.end()) AddVolley(*shot, *pool->second, active);
    }
    seen_ = std::move(active);
  }

 private:
  // A creature's ring of 24 shots lies 15 degrees apart: a volley spreads over about
  // that much, so rings stay even and a single shot's volley stays close together.
  float FanStepDegrees() const { return 15.0f / static_cast<float>(factor_); }

  void AddVolley(const BaseBullet& shot, PoolSystem& pool, std::unordered_set<const BaseBullet*>& active) {
    for (int k = 1; k < factor_; ++k) {
      engine::GameObject* copy = pool.GetObjectFromPool();
      auto* extra = copy ? copy->GetComponent<BaseBullet>() : nullptr;
      if (!extra) return;
      const float turn = FanStepDegrees() * static_cast<float>(k % 2 ? (k + 1) / 2 : -(k / 2));
      const engine::Vec2 velocity = engine::Rotate({shot._xSpeed, shot._ySpeed}, turn);
      copy->transform().SetPosition(shot.transform().position());
      extra->SetSpeed(velocity.x, velocity.y);
      extra->SetTTL(shot.maxTTL);
      extra->SetRotation(shot.transform().rotation() + turn);
      copy->SetActive(true);
      active.insert(extra);
    }
  }

  int factor_;
  std::unordered_map<std::string, PoolSystem*> pools_;  // creatures' projectile pools by their copies' name
  std::unordered_set<const BaseBullet*> seen_;          // active at the end of the last frame
};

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
  *EnemySpawner::MaximumAmountOfEnemiesAtOnce *= factor;
  auto& volleys = engine.AddModule<CreatureVolleys>(factor);
  engine.scenes().AddSceneLoadedListener([&world = engine.world(), &volleys, factor](const engine::SceneInfo&) {
    ScaleLoadedScene(world, factor);
    volleys.SceneLoaded(world);
  });
}

}  // namespace aerowisp::bench

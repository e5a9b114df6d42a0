/*
 * Fills a list with inactive copies at creation and serves requests from it. A copy's own active
 * flag is the only record of its use, so nothing has to be handed back, and a caller must activate
 * what it gets before asking again or it may get the same copy twice. When no copy is free, the
 * pool may make another, which joins the list.
 */
#include "game/weapon/PoolSystem.h"

#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace TavrelGames::Utilities {
namespace {

bool IsFree(const engine::Ref<engine::GameObject>& copy) { return copy && !copy->activeSelf(); }

}  // namespace

void PoolSystem::Reflect(engine::TypeBuilder& t) {
  t.Field("multiObjectPool", &PoolSystem::multiObjectPool)
      .Field("pooledObject", &PoolSystem::pooledObject)
      .Field("poolAmount", &PoolSystem::poolAmount, {0, kMaxPoolAmount})
      .Field("willGrow", &PoolSystem::willGrow)
      .Field("limitPoolSize", &PoolSystem::limitPoolSize)
      .Field("maximumPoolAmountAllowed", &PoolSystem::maximumPoolAmountAllowed)
      .Field("objectsPrefabToPool", &PoolSystem::objectsPrefabToPool);
}

void PoolSystem::OnCreate() {
  pooledObjects.clear();
  if (multiObjectPool) {
    for (const auto& source : objectsPrefabToPool) AddCopy(source);
    return;
  }
  for (int i = 0; i < poolAmount; ++i) AddObjectToPool();
}

engine::GameObject* PoolSystem::AddCopy(const engine::TemplateRef& source) {
  engine::GameObject* copy = source.Instantiate(world());
  if (!copy) return nullptr;
  // Made inactive at once, which is what marks it as free.
  copy->SetActive(false);
  pooledObjects.emplace_back(copy);
  return copy;
}

engine::GameObject* PoolSystem::AddObjectToPool() { return AddCopy(pooledObject); }

engine::GameObject* PoolSystem::GetObjectFromPool() { return multiObjectPool ? GetFromMultiPool() : GetFromSinglePool(); }

engine::GameObject* PoolSystem::GetFromMultiPool() {
  if (pooledObjects.empty()) return nullptr;
  const auto& drawn = pooledObjects[engine::Random::Range(0, static_cast<int>(pooledObjects.size()))];
  // The random draw mixes the kinds; if the drawn copy is busy, the first free one in creation
  // order serves instead.
  if (IsFree(drawn)) return drawn.get();
  for (const auto& copy : pooledObjects)
    if (IsFree(copy)) return copy.get();
  if (objectsPrefabToPool.empty()) return nullptr;
  return AddCopy(objectsPrefabToPool[engine::Random::Range(0, static_cast<int>(objectsPrefabToPool.size()))]);
}

engine::GameObject* PoolSystem::GetFromSinglePool() {
  for (const auto& copy : pooledObjects)
    if (IsFree(copy)) return copy.get();
  const int made = static_cast<int>(pooledObjects.size());
  // Below poolAmount a copy is made whatever willGrow says. With limitPoolSize and a maximum of
  // 100, a request that finds 100 copies busy gets nullptr.
  if (made >= poolAmount) {
    if (!willGrow) return nullptr;
    if (limitPoolSize && made >= maximumPoolAmountAllowed) return nullptr;
  }
  return AddObjectToPool();
}

}  // namespace TavrelGames::Utilities

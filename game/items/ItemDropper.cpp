/*
 * Settles at activation whether a creature will drop something, and at its death picks the kind
 * and fetches the item. OnCreate builds the table from the enabled kinds; OnActivate redraws the
 * randomized percentages, sorts the table and stores the decision in dropItemThisRound. DropItem
 * then goes from that flag to ChooseEntry, to ItemPool and to the pooled object, and ends without
 * a drop as soon as one of them yields nothing.
 */
#include "game/items/ItemDropper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace TavrelGames::Aerowisp::Items {
namespace {

// Draws over 0..100, both ends included.
int DrawPercent() { return engine::Random::Range(0, 101); }

}  // namespace

void ItemDropper::Reflect(engine::TypeBuilder& t) {
  t.Field("chanceToDrop", &ItemDropper::chanceToDrop)
      .Field("randomizeDropChance", &ItemDropper::randomizeDropChance)
      .Field("coin", &ItemDropper::coin)
      .Field("randomizeCoinChance", &ItemDropper::randomizeCoinChance)
      .Field("coinPercentage", &ItemDropper::coinPercentage)
      .Field("health", &ItemDropper::health)
      .Field("randomizeHealthChance", &ItemDropper::randomizeHealthChance)
      .Field("healthPercentage", &ItemDropper::healthPercentage)
      .Field("invinciblePickUp", &ItemDropper::invinciblePickUp)
      .Field("randomizeInvincibleChance", &ItemDropper::randomizeInvincibleChance)
      .Field("invinciblePercentage", &ItemDropper::invinciblePercentage)
      .Field("shootPickUp", &ItemDropper::shootPickUp)
      .Field("randomizeShootChance", &ItemDropper::randomizeShootChance)
      .Field("shootPercentage", &ItemDropper::shootPercentage);
}

void ItemDropper::OnCreate() {
  // The percentages are copied into the table here. Later draws change the table entries and leave
  // the percentage fields as configured.
  itemsToDrop.clear();
  if (coin) itemsToDrop.push_back({CoinTag, coinPercentage});
  if (health) itemsToDrop.push_back({HealthTag, healthPercentage});
  if (invinciblePickUp) itemsToDrop.push_back({InvinciblePickUpTag, invinciblePercentage});
  if (shootPickUp) itemsToDrop.push_back({ShootPickUpTag, shootPercentage});
}

void ItemDropper::OnActivate() {
  if (randomizeDropChance) chanceToDrop = DrawPercent();
  Randomize(coin, randomizeCoinChance, CoinTag);
  Randomize(health, randomizeHealthChance, HealthTag);
  Randomize(invinciblePickUp, randomizeInvincibleChance, InvinciblePickUpTag);
  Randomize(shootPickUp, randomizeShootChance, ShootPickUpTag);
  // Sorted again at each activation because the draws above may have changed the order. Being
  // stable, the sort keeps kinds with equal percentages in the order they already had.
  std::stable_sort(itemsToDrop.begin(), itemsToDrop.end(),
                   [](const DropEntry& a, const DropEntry& b) { return a.percentage > b.percentage; });
  // Drawn from 1 to 100, so a chance of 0 never drops, 100 always does, and the default 20
  // succeeds for 20 of the 100 values.
  dropItemThisRound = engine::Random::Range(1, 101) <= chanceToDrop;
}

void ItemDropper::Randomize(bool enabled, bool randomize, const char* kind) {
  if (!enabled || !randomize) return;
  const auto entry = std::find_if(itemsToDrop.begin(), itemsToDrop.end(),
                                  [kind](const DropEntry& e) { return e.kind == kind; });
  if (entry != itemsToDrop.end()) entry->percentage = DrawPercent();
}

void ItemDropper::DropItem() {
  if (!dropItemThisRound) return;
  const DropEntry* chosen = ChooseEntry();
  if (!chosen) return;
  Utilities::PoolSystem* pool = ItemPool(chosen->kind);
  if (!pool) return;
  engine::GameObject* item = pool->GetObjectFromPool();
  if (!item) return;
  item->transform().SetPosition(transform().position());
  // Placed before it is activated, so the item does not start at the position of its last use.
  item->SetActive(true);
  // A departing DropableItem deactivates both itself and its root, so waking the root alone would
  // leave the collectable child switched off.
  if (!item->children().empty()) item->children().front()->SetActive(true);
}

// Each entry gets its own draw from 0 to 100, so a percentage p succeeds for p + 1 of 101 values:
// 100 always ends the walk, and 0 still succeeds once in 101. The result points into itemsToDrop
// and holds only while the table is unchanged; it is null when each draw fails.
const DropEntry* ItemDropper::ChooseEntry() const {
  for (const DropEntry& entry : itemsToDrop)
    if (DrawPercent() <= entry.percentage) return &entry;
  return nullptr;
}

Utilities::PoolSystem* ItemDropper::ItemPool(const std::string& kind) {
  if (const auto known = itemPools.find(kind); known != itemPools.end()) {
    if (known->second) return known->second.get();
    // The empty handle has to go, because emplace below does not overwrite an existing key.
    itemPools.erase(known);
  }
  // For the kind "CoinPickUp" this looks for the tag "CoinPickUpItemPool".
  engine::GameObject* poolObject = world().FindWithTag(kind + itemPoolTag);
  if (!poolObject) {
    engine::Log::Error("Could not find itempool for " + gameObject().tag() + "!");
    return nullptr;
  }
  Utilities::PoolSystem* pool = poolObject->GetComponent<Utilities::PoolSystem>();
  if (pool) itemPools.emplace(kind, pool);
  return pool;
}

}  // namespace TavrelGames::Aerowisp::Items

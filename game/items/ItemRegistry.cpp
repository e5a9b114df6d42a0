/*
 * Adds the coin, the collectable pick-up and the drop table to the caller's type registry, one
 * call per component class.
 */
#include "game/items/ItemRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/items/Coin.h"
#include "game/items/DropableItem.h"
#include "game/items/ItemDropper.h"

namespace TavrelGames::Aerowisp::Items {

void RegisterItemTypes(engine::TypeRegistry& registry) {
  registry.Add<Coin>();
  registry.Add<DropableItem>();
  registry.Add<ItemDropper>();
}

}  // namespace TavrelGames::Aerowisp::Items

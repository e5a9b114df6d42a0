/*
 * Adds PoolSystem, and no other component type, to the registry passed in.
 */
#include "game/weapon/WeaponTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/weapon/PoolSystem.h"

namespace TavrelGames::Aerowisp::Weapon {

void RegisterWeaponTypes(engine::TypeRegistry& registry) { registry.Add<Utilities::PoolSystem>(); }

}  // namespace TavrelGames::Aerowisp::Weapon

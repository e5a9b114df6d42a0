/*
 * Adds this folder's component classes to the registry it is given.
 */
#include "game/weapon/WeaponRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/weapon/BaseBullet.h"
#include "game/weapon/Bomb.h"
#include "game/weapon/BulletSpawner.h"
#include "game/weapon/GroundCollideDestroyer.h"
#include "game/weapon/LaserShot.h"
#include "game/weapon/PoolSystem.h"

namespace TavrelGames::Aerowisp::Weapon {

void RegisterWeaponTypes(engine::TypeRegistry& registry) {
  registry.Add<Utilities::PoolSystem>();
  registry.Add<BaseBullet>();
  registry.Add<LaserShot>();
  registry.Add<GroundCollideDestroyer>();
  registry.Add<BulletSpawner>();
  // Bomb is declared in Character::Weapon and PoolSystem in Utilities, so both need qualifying
  // here, unlike the classes of this namespace.
  registry.Add<Character::Weapon::Bomb>();
}

}  // namespace TavrelGames::Aerowisp::Weapon

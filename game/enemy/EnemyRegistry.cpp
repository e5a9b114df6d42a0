/*
 * Hands the enemy component classes to the type registry passed in, one Add call for each class.
 * Two of them, RangeCheck and TransformGetter, live in the global namespace and are found from
 * here by ordinary outward name lookup.
 */
#include "game/enemy/EnemyRegistry.h"

#include "engine/scene/TypeRegistry.h"
#include "game/enemy/AlienCharacter4.h"
#include "game/enemy/AlienCreature2.h"
#include "game/enemy/AlienCreatureAI.h"
#include "game/enemy/AlienFlyEnemy.h"
#include "game/enemy/BaseEnemy.h"
#include "game/enemy/BossHealthDisplay.h"
#include "game/enemy/EnemyHealth.h"
#include "game/enemy/EnemySpawner.h"
#include "game/enemy/EnemySpawnerController.h"
#include "game/enemy/LaserFlea.h"
#include "game/enemy/PlayerFollow.h"
#include "game/enemy/RangeCheck.h"
#include "game/enemy/StupidFly.h"
#include "game/enemy/TransformGetter.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void RegisterEnemyTypes(engine::TypeRegistry& registry) {
  registry.Add<EnemyHealth>();
  registry.Add<BaseEnemy>();
  registry.Add<BossHealthDisplay>();
  registry.Add<RangeCheck>();
  registry.Add<AlienCreatureAI>();
  // The Aerowisp qualifier is needed: a plain Enemy would resolve to Character::Enemy, the
  // namespace this function is in.
  registry.Add<Aerowisp::Enemy::AlienCreature2>();
  registry.Add<AlienCharacter4>();
  registry.Add<LaserFlea>();
  registry.Add<TransformGetter>();
  registry.Add<AlienFlyEnemy>();
  registry.Add<PlayerFollow>();
  registry.Add<Alien::AlienFly::StupidFly>();
  registry.Add<EnemySpawner>();
  registry.Add<EnemySpawnerController>();
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

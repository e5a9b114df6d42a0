/*
 * Maps each projectile pool to the tag by which BulletSpawner::SetPool looks up its object; scene
 * tags must match exactly.
 */
#include "game/weapon/PoolType.h"

namespace TavrelGames::Aerowisp::Weapon {

std::string PoolTypeMethods::GetPoolTag(PoolType type) {
  switch (type) {
    case PoolType::Bomb: return "BombPool";
    case PoolType::ElectroBall: return "ElectroBallPool";
    case PoolType::PlayerBullet: return "PlayerBulletPool";
    case PoolType::PurpleToxicShot: return "DarkToxicShotPool";
  }
  return "";
}

}  // namespace TavrelGames::Aerowisp::Weapon

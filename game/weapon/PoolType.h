#pragma once
// The projectile pools and the tags of the objects that carry them.

#include <string>

namespace TavrelGames::Aerowisp::Weapon {

enum class PoolType { Bomb = 0, ElectroBall = 1, PlayerBullet = 2, PurpleToxicShot = 3 };

class PoolTypeMethods {
 public:
  // The pool object's tag, or "" for a value outside the enumeration.
  static std::string GetPoolTag(PoolType type);
};

}  // namespace TavrelGames::Aerowisp::Weapon

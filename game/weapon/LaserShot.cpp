/*
 * Overwrites the configured velocity at creation with a purely vertical one: 50 units per second,
 * up or down by the flag.
 */
#include "game/weapon/LaserShot.h"

#include "engine/scene/FieldCodec.h"

namespace TavrelGames::Aerowisp::Weapon {

void LaserShot::Reflect(engine::TypeBuilder& t) {
  BaseBullet::Reflect(t);
  t.Field("shootingDownWards", &LaserShot::shootingDownWards);
}

void LaserShot::OnCreate() {
  xSpeed = 0;
  ySpeed = shootingDownWards ? -50.0f : 50.0f;
}

}  // namespace TavrelGames::Aerowisp::Weapon

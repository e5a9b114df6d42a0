#pragma once
// A vertical laser shot. Its creation step only sets the configured vertical
// speed; the working velocity and the references come from the template.

#include "game/weapon/BaseBullet.h"

namespace TavrelGames::Aerowisp::Weapon {

class LaserShot : public BaseBullet {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Weapon.LaserShot";
  static void Reflect(engine::TypeBuilder& t);

  bool shootingDownWards = false;

 protected:
  void OnCreate() override;
};

}  // namespace TavrelGames::Aerowisp::Weapon

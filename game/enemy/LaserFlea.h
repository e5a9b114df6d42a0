#pragma once
// A ground creature that never rests and fires a straight or sweeping laser, on a
// repeating timer or whenever something enters its range.

#include "game/enemy/AlienCreatureAI.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

class LaserFlea : public AlienCreatureAI {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Enemy.LaserFlea";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* laserstraightshootAnimation = "shoot";
  static constexpr const char* laserswipeshootAnimation = "swipe";

  bool shootOnContact = false;               // true: shoot at every range entry, no timer
  float shootingInterval = 6;                // seconds
  bool shootingIntervalRandomized = false;   // drawn at each activation
  float minShootingInterval = 1.8f;
  float maxShootingInterval = 3;
  bool shootingIntervalRandomizeAfterShoot = true;
  int swipeChance = 20;                      // percent
  engine::Ref<engine::GameObject> laserShot; // shown while alive

  void Shoot();
  void EndShoot();
  // The shot animations switch the beam (the laser object's children) on and off.
  void LaserOn() { SetBeam(true); }
  void LaserOff() { SetBeam(false); }

 protected:
  void OnCreate() override;
  void OnStart() override {}
  void OnActivate() override;
  void OnDeactivate() override {
    AlienCreatureAI::OnDeactivate();
    CancelCalls();
  }
  void EnterRange(const engine::Collision& other) override;
  void WalkAnimation() override {}
  void RunAnimation() override {}
  void IdleAnimation() override {}

 private:
  void SetBeam(bool on);
};

}  // namespace TavrelGames::Aerowisp::Character::Enemy

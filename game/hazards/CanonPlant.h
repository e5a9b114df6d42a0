#pragma once
// A plant that shoots at a steady rate, drawn once per plant together with its
// bullet speed. Its shooting animation releases the bullet through the spawner.

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "game/weapon/BulletSpawner.h"

class CanonPlant : public engine::Component {
 public:
  static constexpr const char* TypeName = "CanonPlant";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::Animator> animator;                                   // found when unset
  engine::Ref<TavrelGames::Aerowisp::Weapon::BulletSpawner> bulletSpawner;  // found when unset
  bool useRandomFireRate = true;
  float minFirerate = 0.5f;  // seconds between shots; the drawn interval when random
  float maxFirerate = 1.5f;
  bool useRandomBulletSpeed = true;
  float minBulletSpeed = 4;  // units per second; the drawn speed when random
  float maxBulletSpeed = 9;
  float animationSpeed = 1;  // playback speed of the spawner's firing animation
  static constexpr const char* shootAnimationTrigger = "Shoot";

  void Shoot();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override { CancelCalls(); }
};

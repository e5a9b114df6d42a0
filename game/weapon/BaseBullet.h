#pragma once
// A straight-flying projectile. It ends at its first contact of any kind or when
// its lifetime runs out, and goes back to its pool by deactivating itself. The
// struck body decides the damage from the projectile's tag.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Weapon {

class BaseBullet : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Weapon.BaseBullet";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* impactAnimationTriggerString = "impact";

  engine::Ref<engine::Rigidbody> body;      // moved each physics step
  engine::Ref<engine::Animator> animator;   // plays the impact animation
  engine::Ref<engine::AudioSource> audioSource;  // plays the impact sound; with an impact animation only
  bool useImpactAnimation = false;          // impact waits for the animation to call Disable
  float maxTTL = 2;                         // seconds; negative: unlimited
  float tmpTime = 0;                        // seconds alive since the last activation
  float xSpeed = 1, ySpeed = 0;             // configured velocity, units per second
  float _xSpeed = 0, _ySpeed = 0;           // working velocity, units per second
  bool bulletHadImpact = false;

  void Fly(bool right);
  void FlyLeft() { Fly(false); }
  void FlyRight() { Fly(true); }
  void SetSpeed(float x, float y);
  void SetTTL(float time) { maxTTL = time; }
  // Degrees about the axis into the screen (counter-clockwise on screen).
  void SetRotation(float angle);
  void Impact();
  void Disable();

  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionBegin(const engine::Collision&) override { Impact(); }
  void OnCollisionStay(const engine::Collision&) override { Impact(); }
  void OnCollisionEnd(const engine::Collision&) override { Impact(); }
  void OnTriggerBegin(const engine::Collision&) override { Impact(); }
  void OnTriggerStay(const engine::Collision&) override { Impact(); }
  void OnTriggerEnd(const engine::Collision&) override { Impact(); }

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace TavrelGames::Aerowisp::Weapon

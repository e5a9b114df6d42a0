#pragma once
// A pooled bomb: falls straight down, faster every physics step up to a top speed,
// and explodes at its first contact of any kind. It carries no damage of its own:
// the struck body's Health reacts to its "Bomb" tag. The explosion animation's last
// frame calls Exploded, which sends it back to its pool.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Character::Weapon {

class Bomb : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Character.Weapon.Bomb";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* explodeTriggerString = "explode";

  engine::Ref<engine::BoxCollider> boxTrigger;       // found on the object if unset; off after the contact
  engine::Ref<engine::Animator> animator;            // plays the explosion
  engine::AssetRef<engine::Sprite> baseSprite;       // the falling bomb, shown again at each activation
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::AudioSource> audioSource;      // the explosion sound
  engine::Ref<engine::ParticleBurst> debris;         // thrown at the explosion; found on the object if unset
  engine::Vec2 deltaMovement;                        // units moved in the latest physics step
  float gravity = -1.81f;                            // times 0.2 added to the fall speed each physics step
  float tmpGravity = 0;                              // units per second, negative is down
  float maxTempGravity = -10;                        // units per second, the fastest fall
  bool contact = false;

  void Exploded();
  void PlayBombSound();

  void OnPhysicsStep() override;
  void OnTriggerBegin(const engine::Collision& other) override;

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

}  // namespace TavrelGames::Aerowisp::Character::Weapon

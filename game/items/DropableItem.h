#pragma once
// The collectable part of every pick-up (the first child of a pooled root): the
// player's touch plays the shared collect effect in this kind's colours, the
// collect sound and animation, and the pick-up leaves once both have ended. An
// uncollected item blinks faster towards the end of its lifetime and then leaves.
// Leaving deactivates the collectable and its pooled root, which returns it to its
// pool. What the pick-up does to the player is decided by the player's components
// from this object's tag.

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Assets.h"
#include "engine/flow/Routine.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Items {

class DropableItem : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Items.DropableItem";
  static void Reflect(engine::TypeBuilder& t);

  static constexpr const char* PLAYERTAG = "Player";
  static constexpr const char* animatorCollectTrigger = "collect";

  engine::Ref<engine::GameObject> parentObject;       // the pooled root (the parent when unset), leaves with this
  engine::Ref<engine::CircleCollider> pickUpCollider;  // switched off once collected; this object's when unset
  bool shouldDisapperAfterTime = true;
  float timeToDisappear = 5;                          // seconds an uncollected item stays
  engine::Ref<engine::AudioSource> audioSource;       // plays collectClip; this object's when unset
  engine::AssetRef<engine::AudioClip> collectClip;
  engine::Ref<engine::Animator> animator;             // idle and collect animation; this object's when unset
  std::string collectEffectTag = "HealthParticle";    // the object carrying the shared collect effect
  engine::Ref<engine::ParticleBurst> collectEffect;   // found when created
  std::vector<engine::Color> lifetimeModule;          // this kind's colour over the effect's lifetime
  engine::Color startColor = engine::Color::White();  // this kind's start colour of the effect
  float initialAnimatorSpeed = 1;                     // the animator's speed when created
  float tmpTImer = 0;                                 // seconds since activation
  bool collected = false;
  bool speedUpOnce = false;                           // 1.4 times as fast after timeToDisappear / 2.2
  bool speedUpTwice = false;                          // twice as fast again after timeToDisappear / 1.5

  // Removes an item that has not been collected.
  void Disable();
  // The collect animation's last frame: removes the item once its sound has ended.
  void AnimationEnd();

  void OnFrame() override;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void OnTriggerBegin(const engine::Collision& collision) override;

 private:
  void Collect();
  void Remove();
  engine::Routine RemoveAfterSound();
  void SetAnimatorSpeed(float speed);
};

}  // namespace TavrelGames::Aerowisp::Items

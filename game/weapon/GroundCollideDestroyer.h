/*
 * Routes collision and trigger callbacks alike, whether begin, stay or end, into DisableParent, so
 * an overlap already under way counts as well as a new one. The parent is deactivated rather than
 * destroyed, which is what makes a pooled projectile free for PoolSystem to hand out again.
 */
#pragma once
// A sensor that removes its parent projectile on any contact.

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace TavrelGames::Aerowisp::Weapon {

class GroundCollideDestroyer : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Weapon.GroundCollideDestroyer";
  static void Reflect(engine::TypeBuilder& t);

  engine::Ref<engine::GameObject> parent;  // unset: the object's parent in the hierarchy

  void OnCollisionBegin(const engine::Collision&) override { DisableParent(); }
  void OnCollisionStay(const engine::Collision&) override { DisableParent(); }
  void OnCollisionEnd(const engine::Collision&) override { DisableParent(); }
  void OnTriggerBegin(const engine::Collision&) override { DisableParent(); }
  void OnTriggerStay(const engine::Collision&) override { DisableParent(); }
  void OnTriggerEnd(const engine::Collision&) override { DisableParent(); }

 protected:
  void OnCreate() override;

 private:
  void DisableParent();
};

}  // namespace TavrelGames::Aerowisp::Weapon

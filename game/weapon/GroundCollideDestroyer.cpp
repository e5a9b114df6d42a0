/*
 * Falls back to the hierarchy parent at creation when none is configured; with no parent at all, a
 * contact does nothing.
 */
#include "game/weapon/GroundCollideDestroyer.h"

#include "engine/scene/FieldCodec.h"

namespace TavrelGames::Aerowisp::Weapon {

void GroundCollideDestroyer::Reflect(engine::TypeBuilder& t) { t.Field("parent", &GroundCollideDestroyer::parent); }

void GroundCollideDestroyer::OnCreate() {
  if (!parent) parent = gameObject().parent();
}

void GroundCollideDestroyer::DisableParent() {
  if (parent) parent->SetActive(false);
}

}  // namespace TavrelGames::Aerowisp::Weapon

/*
 * Runs a bomb through fall, explosion and reuse, with the contact flag separating the first two.
 * OnPhysicsStep moves it while contact is false; OnTriggerBegin sets the flag and starts sound,
 * debris and animation. Exploded deactivates the object, and OnActivate prepares it for the next
 * fall.
 */
#include "game/weapon/Bomb.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace TavrelGames::Aerowisp::Character::Weapon {

void Bomb::Reflect(engine::TypeBuilder& t) {
  t.Field("boxTrigger", &Bomb::boxTrigger)
      .Field("animator", &Bomb::animator)
      .Field("baseSprite", &Bomb::baseSprite)
      .Field("spriteRenderer", &Bomb::spriteRenderer)
      .Field("audioSource", &Bomb::audioSource)
      .Field("debris", &Bomb::debris)
      .Field("gravity", &Bomb::gravity)
      .Field("maxTempGravity", &Bomb::maxTempGravity)
      .Operation("Exploded", &Bomb::Exploded)
      .Operation("PlayBombSound", &Bomb::PlayBombSound);
}

void Bomb::OnCreate() {
  const std::string name = gameObject().name();
  // Missing references are logged but do not stop creation; the later uses test them for null.
  if (!animator) engine::Log::Error("Bomb " + name + ": no animator set, it cannot explode");
  if (!spriteRenderer) engine::Log::Error("Bomb " + name + ": no sprite renderer set");
  if (!audioSource) engine::Log::Error("Bomb " + name + ": no audio source set, it explodes silently");
  if (!boxTrigger) boxTrigger = GetComponent<engine::BoxCollider>();
  if (!debris) debris = GetComponent<engine::ParticleBurst>();
}

void Bomb::OnActivate() {
  // Undoes the switch-off in OnTriggerBegin; without it a reused bomb would have its trigger still
  // disabled.
  if (boxTrigger) boxTrigger->SetEnabled(true);
  if (animator) animator->ResetTrigger(explodeTriggerString);
  if (spriteRenderer && baseSprite) spriteRenderer->SetSprite(baseSprite.asset);
  contact = false;
}

void Bomb::OnPhysicsStep() {
  // Cleared before the contact test, so it reads zero after the explosion begins instead of
  // keeping the last fall step.
  deltaMovement = {};
  if (contact) return;
  // The growth per step does not depend on the step's length.
  tmpGravity = std::max(tmpGravity + gravity * 0.2f, maxTempGravity);
  deltaMovement = {0, tmpGravity * engine::Time::FixedDeltaTime()};
  // Through the body when there is one, so that a fast fall is swept against what it passes.
  if (auto* body = GetComponent<engine::Rigidbody>())
    body->MovePosition(body->position() + deltaMovement);
  else
    transform().Translate(engine::Vec3(deltaMovement, 0));
}

void Bomb::OnTriggerBegin(const engine::Collision&) {
  if (contact) return;  // several partners can begin in the step that switches the trigger off
  PlayBombSound();
  if (debris) debris->Play();
  if (animator) animator->SetTrigger(explodeTriggerString);
  if (boxTrigger) boxTrigger->SetEnabled(false);
  contact = true;
  // OnActivate does not touch the fall speed, so this reset lets the next fall start from rest.
  tmpGravity = 0;
}

void Bomb::Exploded() { gameObject().SetActive(false); }

void Bomb::PlayBombSound() {
  if (audioSource) audioSource->Play();
}

}  // namespace TavrelGames::Aerowisp::Character::Weapon

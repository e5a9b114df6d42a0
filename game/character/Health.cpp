/*
 * Turns contacts with tagged objects into damage, healing or invincibility. OnCreate resolves
 * components and stores the object's own layer; OnActivate resets hit points and status, so a
 * reused object starts afresh. Collisions and triggers share ReactToContact, which chooses the
 * effect by tag. The invincible flag gates both InfilictDamage and ActivateInvincibility, and a
 * hit that uses up the hit points leads to OnDeath.
 */
#include "game/character/Health.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/WrappingMath.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/character/PickUpTouch.h"

namespace TavrelGames::Aerowisp::Character {

void Health::Reflect(engine::TypeBuilder& t) {
  t.Field("deathCounter", &Health::deathCounter)
      .Field("currentHealth", &Health::currentHealth)
      .Field("healthToHeal", &Health::healthToHeal)
      .Field("damagePerBullet", &Health::damagePerBullet)
      .Field("damagePerLaserShot", &Health::damagePerLaserShot)
      .Field("damagePerBomb", &Health::damagePerBomb)
      .Field("damagePerElectroBall", &Health::damagePerElectroBall)
      .Field("damagePerToxicShot", &Health::damagePerToxicShot)
      .Field("damagePerWoodTrapWithSpikes", &Health::damagePerWoodTrapWithSpikes)
      .Field("invincibleAtSpawn", &Health::invincibleAtSpawn)
      .Field("invincibilityTime", &Health::invincibilityTime)
      .Field("animator", &Health::animator)
      .Field("spriteRenderer", &Health::spriteRenderer)
      .Field("deathBurst", &Health::deathBurst)
      .Field("hurtAudios", &Health::hurtAudios)
      .Field("deathSound", &Health::deathSound)
      .Field("soundPitchVariation", &Health::soundPitchVariation)
      .Field("blinkingTime", &Health::blinkingTime)
      .Operation("PlayDeathSound", &Health::PlayDeathSound);
}

void Health::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!deathBurst) deathBurst = GetComponentInChildren<engine::ParticleBurst>();
  defaultLayer = engine::ProjectSettings::Current().LayerIndex("Default").value_or(0);
  // Remembered before anything here moves the object to the default layer; OnActivate and Blink
  // put this value back.
  layer = gameObject().layer();
}

void Health::OnActivate() {
  const int m = CalculateMaximumHealth();
  currentHealth = maximumHealth = m;
  // The percentage is cut to whole points: a maximum of 250 with healthToHeal 5 gives 12.5, so 12,
  // while a maximum of 10 gives 0.5, so pick-ups heal nothing.
  healAmount = static_cast<int>(std::trunc(static_cast<float>(m) / 100.0f * static_cast<float>(healthToHeal)));
  invincibilityTime = CalculateInvincibilityTime();
  if (animator) animator->ResetTrigger("die");
  // Must be cleared before the call at the end of this method, since ActivateInvincibility does
  // nothing while the flag is set.
  invincible = false;
  gameObject().SetLayer(layer);
  // A flash cut short by the last deactivation must not come back with the copy.
  if (spriteRenderer) spriteRenderer->flash = 0;
  if (invincibleAtSpawn) ActivateInvincibility(invincibilityTime);
}

void Health::OnCollisionBegin(const engine::Collision& collision) { ReactToContact(collision); }
void Health::OnTriggerBegin(const engine::Collision& collision) { ReactToContact(collision); }

// The contacts of a body's child colliders reach the body's object too, so a bullet
// or pick-up touching two of them arrives twice in one step: it counts once.
bool Health::FirstContactThisFrame(const engine::Collider* other) {
  // The list covers a single frame: the first contact of a new frame empties it, so the same
  // collider can count again later.
  if (engine::Time::FrameCount() != contactsFrame_) {
    contactsFrame_ = engine::Time::FrameCount();
    contactsThisFrame_.clear();
  }
  if (std::find(contactsThisFrame_.begin(), contactsThisFrame_.end(), other) != contactsThisFrame_.end()) return false;
  contactsThisFrame_.push_back(other);
  return true;
}

void Health::ReactToContact(const engine::Collision& contact) {
  const std::string_view tag = contact.gameObject->tag();
  // Checked before the once-a-frame filter, so that the ground check meeting a
  // pick-up in the same step as the box does not use up the box's contact.
  if ((tag == ADDHEALTHOBJECTTAG || tag == INVINCIBLEPICKUPTAG) && !CollectsPickUps(contact)) return;
  if (!FirstContactThisFrame(contact.collider)) return;
  if (tag == BULLETTAG) InfilictDamage(damagePerBullet, false);
  else if (tag == LASERTAG) InfilictDamage(damagePerLaserShot, false);
  else if (tag == BOMBTAG) InfilictDamage(damagePerBomb, true);
  else if (tag == ADDHEALTHOBJECTTAG) AddHealth(healAmount);
  else if (tag == INVINCIBLEPICKUPTAG) ActivateInvincibility(invincibilityTime);
  else if (tag == ELECTROBALLTAG) InfilictDamage(damagePerElectroBall, true);
  else if (tag == TOXICSHOTTAG) InfilictDamage(damagePerToxicShot, false);
  else if (tag == WOODTRAPSPIKESTAG) InfilictDamage(damagePerWoodTrapWithSpikes, false);
}

void Health::InfilictDamage(int amount, bool /*cameraShake*/) {
  // The zero test keeps further hits on a dead object from counting a second death or notifying
  // the listeners again.
  if (invincible || currentHealth == 0) return;
  StartRoutine(HitFlash());
  // Hit points and damage grow from savegame levels, so they wrap rather than overflow.
  const int remaining = engine::Wrapping::Sub(currentHealth, amount);
  if (remaining <= 0) {
    // A hit of 4 on 3 remaining points gives -1, stored as 0, the value the guard above tests for.
    // It is set before OnDeath, so listeners already see the object as dead.
    currentHealth = 0;
    if (animator) animator->SetTrigger("die");
    deathCounter += 1;
    OnDeath();
    return;
  }
  currentHealth = remaining;
  if (!hurtAudios.empty()) {
    const auto& clip = hurtAudios[engine::Random::Range(0, static_cast<int>(hurtAudios.size()))];
    soundSource.pitchVariation = soundPitchVariation;
    if (clip) soundSource.PlayOneShot(clip.asset);
  }
}

void Health::AddHealth(int amount) {
  // Healing stops at the maximum: 98 plus 5 with a maximum of 100 gives 100.
  currentHealth = std::min(maximumHealth, engine::Wrapping::Add(currentHealth, amount));
}

void Health::ActivateInvincibility(float time) {
  // A request made during invincibility is dropped; it neither restarts nor lengthens the running
  // sequence.
  if (!invincible) StartRoutine(InvinicibleTime(time));
}

void Health::PlayDeathSound() {
  soundSource.pitchVariation = soundPitchVariation;
  if (deathSound) soundSource.PlayOneShot(deathSound.asset);
}

void Health::OnDeath() {
  if (deathBurst) deathBurst->Play();
  // The object stays on the default layer until the next activation restores its own.
  gameObject().SetLayer(defaultLayer);
  DoOnDeath.Invoke();
}

void Health::Tint(float brightness) {
  // Brightness scales the copy's shade, so 1 restores that shade rather than plain white; alpha is
  // forced to 1.
  if (spriteRenderer) spriteRenderer->color = {brightness * shade.r, brightness * shade.g, brightness * shade.b, 1};
}

engine::Routine Health::HitFlash() {
  if (!spriteRenderer) co_return;
  // Each opacity lasts one frame, so the flash shows 1, 1 and 0.5 and is cleared on the fourth.
  for (float opacity : kFlashFrames) {
    spriteRenderer->flash = opacity;
    co_await engine::NextFrame();
  }
  spriteRenderer->flash = 0;
}

engine::Routine Health::Blink() {
  gameObject().SetLayer(defaultLayer);
  blinktimer = 0;
  counter = 0;
  // Set for the whole blink, so InfilictDamage refuses hits until the loop has ended.
  invincible = true;
  while (blinktimer < blinkingTime) {
    blinktimer += engine::Time::DeltaTime();
    // The tint changes on frames 0, 5, 10 and so on. At 60 frames per second a 0.9 second blink
    // makes 11 changes, an odd number, so the next blink starts with the other tint.
    if (counter % 5 == 0) {
      Tint(switched ? 1.0f : 0.7f);
      switched = !switched;
    }
    ++counter;
    co_await engine::NextFrame();
  }
  // Layer, flag and tint are restored together; leaving the loop without this would keep the
  // object invulnerable and possibly dimmed.
  gameObject().SetLayer(layer);
  invincible = false;
  Tint(1.0f);
}

}  // namespace TavrelGames::Aerowisp::Character

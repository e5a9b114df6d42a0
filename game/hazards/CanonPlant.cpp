/*
 * Fires a shooting animation at a fixed interval. Creation finds the components, draws the plant's
 * values and hands speeds to the bullet spawner; activation then starts the timer with the
 * interval drawn.
 */
#include "game/hazards/CanonPlant.h"

#include "engine/core/Random.h"

void CanonPlant::Reflect(engine::TypeBuilder& t) {
  t.Field("animator", &CanonPlant::animator)
      .Field("bulletSpawner", &CanonPlant::bulletSpawner)
      .Field("useRandomFireRate", &CanonPlant::useRandomFireRate)
      .Field("minFirerate", &CanonPlant::minFirerate)
      .Field("maxFirerate", &CanonPlant::maxFirerate)
      .Field("useRandomBulletSpeed", &CanonPlant::useRandomBulletSpeed)
      .Field("minBulletSpeed", &CanonPlant::minBulletSpeed)
      .Field("maxBulletSpeed", &CanonPlant::maxBulletSpeed)
      .Field("animationSpeed", &CanonPlant::animationSpeed)
      .Operation("Shoot", &CanonPlant::Shoot);
}

void CanonPlant::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!bulletSpawner) bulletSpawner = GetComponent<TavrelGames::Aerowisp::Weapon::BulletSpawner>();
  // The draw replaces the minimum, so it must happen once, before the values are used. From 0.5 to
  // 1.5 it may give 0.8, which then stays the interval across reactivations.
  if (useRandomFireRate) minFirerate = engine::Random::Range(minFirerate, maxFirerate);
  if (useRandomBulletSpeed) minBulletSpeed = engine::Random::Range(minBulletSpeed, maxBulletSpeed);
  if (auto* spawner = bulletSpawner.get()) {
    spawner->SetFireRate(animationSpeed);
    spawner->SetBulletSpeed(minBulletSpeed);
  }
}

// The interval is also the first delay, so no shot comes at the moment of activation.
void CanonPlant::OnActivate() { CallRepeating("Shoot", minFirerate, minFirerate); }

void CanonPlant::Shoot() {
  if (animator) animator->SetTrigger(shootAnimationTrigger);
}

/*
 * Adds laser shooting to AlienCreatureAI. Shoot, called by the timer or by a range entry, halts
 * the creature and triggers one of two animations; EndShoot clears the triggers and lets it move
 * again. The laser object follows activation and death, while its children, the beam, are switched
 * separately.
 */
#include "game/enemy/LaserFlea.h"

#include "engine/core/Random.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace TavrelGames::Aerowisp::Character::Enemy {

void LaserFlea::Reflect(engine::TypeBuilder& t) {
  AlienCreatureAI::Reflect(t);
  t.Field("shootOnContact", &LaserFlea::shootOnContact)
      .Field("shootingInterval", &LaserFlea::shootingInterval)
      .Field("shootingIntervalRandomized", &LaserFlea::shootingIntervalRandomized)
      .Field("minShootingInterval", &LaserFlea::minShootingInterval)
      .Field("maxShootingInterval", &LaserFlea::maxShootingInterval)
      .Field("shootingIntervalRandomizeAfterShoot", &LaserFlea::shootingIntervalRandomizeAfterShoot)
      .Field("swipeChance", &LaserFlea::swipeChance)
      .Field("laserShot", &LaserFlea::laserShot)
      .Operation("Shoot", &LaserFlea::Shoot)
      .Operation("EndShoot", &LaserFlea::EndShoot)
      .Operation("LaserOn", &LaserFlea::LaserOn)
      .Operation("LaserOff", &LaserFlea::LaserOff);
}

void LaserFlea::OnCreate() {
  AlienCreatureAI::OnCreate();
  if (health)
    health->DoOnDeath.Add(this, [this] {
      // The next activation shows the laser again, so a reused creature gets it back.
      if (laserShot) laserShot->SetActive(false);
    });
}

void LaserFlea::OnActivate() {
  AlienCreatureAI::OnActivate();
  // Drawn before CallRepeating below, which takes the interval as its period.
  if (shootingIntervalRandomized) shootingInterval = engine::Random::Range(minShootingInterval, maxShootingInterval);
  ResetTrigger(laserstraightshootAnimation);
  ResetTrigger(laserswipeshootAnimation);
  // The first shot comes one second after activation, the later ones at the interval.
  if (!shootOnContact) CallRepeating("Shoot", 1, shootingInterval);
  if (laserShot) laserShot->SetActive(true);
}

void LaserFlea::EnterRange(const engine::Collision& other) {
  AlienCreatureAI::EnterRange(other);
  if (shootOnContact) Shoot();
}

void LaserFlea::Shoot() {
  canMove = false;
  // The draw covers 0 to 99, so a swipeChance of 20 is met by 0 to 19, exactly 20 percent; 0 never
  // swipes and 100 always does.
  SetTrigger(engine::Random::Range(0, 100) < swipeChance ? laserswipeshootAnimation : laserstraightshootAnimation);
}

void LaserFlea::EndShoot() {
  // Both are cleared because Shoot does not record which one it set.
  ResetTrigger(laserstraightshootAnimation);
  ResetTrigger(laserswipeshootAnimation);
  if (shootingIntervalRandomized && shootingIntervalRandomizeAfterShoot)
    shootingInterval = engine::Random::Range(minShootingInterval, maxShootingInterval);
  canMove = true;
}

void LaserFlea::SetBeam(bool on) {
  if (engine::GameObject* laser = laserShot.get())
    for (engine::GameObject* beam : laser->children()) beam->SetActive(on);
}

}  // namespace TavrelGames::Aerowisp::Character::Enemy

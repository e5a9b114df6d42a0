/*
 * Turns an angle and a speed into a velocity and sends pooled projectiles off with it.
 * RecalculateValues derives the direction, the muzzle offsets and the animator's speed from the
 * configured fields, and the setters for speed and fire rate only store their value until it runs.
 * Every kind of release ends in FireBullet, which takes a copy from the pool SetPool found, sets
 * it up and activates it. Rings are loops over single shots, and waves are a routine over rings.
 */
#include "game/weapon/BulletSpawner.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace TavrelGames::Aerowisp::Weapon {

void BulletSpawner::Reflect(engine::TypeBuilder& t) {
  t.Field("pool", &BulletSpawner::pool)
      .Field("degreeToFire", &BulletSpawner::degreeToFire)
      .Field("bulletSpeed", &BulletSpawner::bulletSpeed)
      .Field("timeToLive", &BulletSpawner::timeToLive)
      .Field("fireRate", &BulletSpawner::fireRate)
      .Field("offsetDistance", &BulletSpawner::offsetDistance)
      .Field("xOffset", &BulletSpawner::xOffset)
      .Field("yOffset", &BulletSpawner::yOffset)
      .Field("shootClip", &BulletSpawner::shootClip)
      .Field("randomizeOnEachShot", &BulletSpawner::randomizeOnEachShot)
      .Field("lowPitch", &BulletSpawner::lowPitch)
      .Field("highPitch", &BulletSpawner::highPitch)
      .Field("animator", &BulletSpawner::animator)
      .Operation("ReleaseBullet", &BulletSpawner::ReleaseBullet)
      .Operation("ReleaseBulletInSetDirection", &BulletSpawner::ReleaseBulletInSetDirection)
      .Operation("ReleaseBulletInRandomDirection", &BulletSpawner::ReleaseBulletInRandomDirection)
      .Operation("ReleaseBulletVerticalUpwards", &BulletSpawner::ReleaseBulletVerticalUpwards)
      .Operation("ReleaseBulletVerticalDownwards", &BulletSpawner::ReleaseBulletVerticalDownwards)
      .Operation("ResetFireRate", &BulletSpawner::ResetFireRate);
}

engine::Vec2 BulletSpawner::DegreeToVector2(float degree) { return RadianToVector2(degree * kDegreeToRadian); }

engine::Vec2 BulletSpawner::RadianToVector2(float radian) { return {std::cos(radian), std::sin(radian)}; }

void BulletSpawner::OnCreate() {
  SetPool(pool);
  // Looked up before RecalculateValues, which writes fireRate into the animator's speed.
  if (!animator) animator = GetComponent<engine::Animator>();
  _fireRate = fireRate;
  RecalculateValues();
}

// Finds the pool through the tag of the object that carries it. If there is none, poolToGrabFrom
// stays null and FireBullet does nothing. The rotation offset makes up for the way a projectile
// lies at rotation 0: with -90 a shot fired straight up, at 90 degrees, gets rotation 0, while
// with 0 a shot to the right does.
void BulletSpawner::SetPool(PoolType type) {
  poolToGrabFrom = nullptr;
  const std::string tag = PoolTypeMethods::GetPoolTag(type);
  if (!tag.empty())
    if (engine::GameObject* holder = world().FindWithTag(tag)) poolToGrabFrom = holder->GetComponent<Utilities::PoolSystem>();
  switch (type) {
    case PoolType::Bomb: bulletRotationOffset = -90; break;
    case PoolType::ElectroBall: bulletRotationOffset = 0; break;
    case PoolType::PlayerBullet: bulletRotationOffset = 0; break;
    case PoolType::PurpleToxicShot: bulletRotationOffset = -90; break;
  }
}

void BulletSpawner::SetDegreeToFireBullet(float degree) {
  degreeToFire = degree;
  RecalculateValues();
}

// An angle of 180 with speed 5 gives about (-5, 0).
void BulletSpawner::RecalcultaeBulletDirection() { bulletDirection = DegreeToVector2(degreeToFire) * bulletSpeed; }

void BulletSpawner::RecalculateValues() {
  RecalcultaeBulletDirection();
  _xOffset = offsetDistance + xOffset;
  _yOffset = offsetDistance + yOffset;
  if (animator) animator->speed = fireRate;
}

void BulletSpawner::ReleaseBullet() {
  RecalculateValues();
  FireBullet(bulletDirection);
}

// Fires with the direction computed last; a bulletSpeed set since then does not count yet.
void BulletSpawner::ReleaseBulletInSetDirection() { FireBullet(bulletDirection); }

void BulletSpawner::ReleaseBulletInRandomDirection() {
  // The drawn angle replaces the configured one and stays for later shots.
  degreeToFire = engine::Random::Range(0.0f, 360.0f);
  RecalculateValues();
  FireBullet(bulletDirection);
}

void BulletSpawner::FireBullet(engine::Vec2 velocity) {
  if (!poolToGrabFrom) return;
  engine::GameObject* copy = poolToGrabFrom->GetObjectFromPool();
  if (!copy) return;
  auto* projectile = copy->GetComponent<BaseBullet>();
  // A copy without a BaseBullet is left inactive, so it stays free in its pool.
  if (!projectile) return;
  bullet = copy;
  baseBullet = projectile;
  const engine::Vec3 here = transform().position();
  // Placed and set up while still inactive; activation comes last, so the copy is not active at
  // the place where its previous flight ended.
  copy->transform().SetPosition(engine::Vec3(here.x + _xOffset, here.y + _yOffset, here.z));
  projectile->SetSpeed(velocity.x, velocity.y);
  projectile->SetTTL(timeToLive);
  // The rotation comes from degreeToFire, not from velocity, so a caller must have computed the
  // velocity from the same angle.
  projectile->SetRotation(degreeToFire + bulletRotationOffset);
  copy->SetActive(true);
  if (randomizeOnEachShot) shotSound_.pitch = engine::Random::Range(lowPitch, highPitch);
  if (shootClip) shotSound_.PlayOneShot(shootClip.asset);
}

// Spreads the shots evenly from minRange, leaving out maxRange itself: 24 shots over 0 to 360 lie
// 15 degrees apart, the last at 345. An amount of 0 or less fires nothing. Afterwards degreeToFire
// holds the last shot's angle.
void BulletSpawner::ReleaseBulletsInCircle(int amountOfBullets, float minRange, float maxRange, float offset) {
  bulletsAngle = maxRange - minRange;
  for (int i = 0; i < amountOfBullets; ++i) {
    float angle = bulletsAngle / static_cast<float>(amountOfBullets) * static_cast<float>(i) + minRange + offset;
    // Moves a shot pushed past the end back by one range: with offset 20 the shot at 345 becomes
    // 365 and then 5.
    if (angle > maxRange) angle = angle + minRange - maxRange;
    degreeToFire = angle;
    RecalcultaeBulletDirection();
    FireBullet(bulletDirection);
  }
}

void BulletSpawner::ReleaseCircleWaves(int numberOfWaves, float pauseBetweenWaves, float offset) {
  StartRoutine(CircelWaves(numberOfWaves, pauseBetweenWaves, offset));
}

// Turns each wave further than the one before: with 5 degrees the waves start at 0, 5 and 10. A
// wave asks for 24 copies at once, and shots the pool cannot supply are left out.
engine::Routine BulletSpawner::CircelWaves(int numberOfWaves, float pauseBetweenWaves, float offsetDistanceEachWave) {
  for (int i = 0; i < numberOfWaves; ++i) {
    ReleaseBulletsInCircle(24, 0, 360, offsetDistanceEachWave * static_cast<float>(i));
    co_await engine::WaitSeconds(pauseBetweenWaves);
  }
}

}  // namespace TavrelGames::Aerowisp::Weapon

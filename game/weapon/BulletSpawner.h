#pragma once
// A muzzle: takes projectiles from one pool, places them at a fixed offset from
// itself and fires them along the current angle. Single shots are released by the
// shooter's firing animation, whose playback speed is fireRate; rings and waves
// of rings are built on the single shot.

#include "engine/animation/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/data/Assets.h"
#include "engine/scene/TypeRegistry.h"
#include "game/weapon/BaseBullet.h"
#include "game/weapon/PoolSystem.h"
#include "game/weapon/PoolType.h"

namespace TavrelGames::Aerowisp::Weapon {

class BulletSpawner : public engine::Component {
 public:
  static constexpr const char* TypeName = "TavrelGames.Aerowisp.Weapon.BulletSpawner";
  static void Reflect(engine::TypeBuilder& t);

  PoolType pool = PoolType::Bomb;
  float degreeToFire = 0;           // counter-clockwise from +x: 0 right, 180 left
  float bulletSpeed = 1;            // units per second
  float timeToLive = 2;             // seconds, each projectile's maxTTL
  float fireRate = 1;               // playback speed of the firing animation
  float _fireRate = 1;              // the configured rate, for ResetFireRate
  float bulletRotationOffset = 0;   // degrees added for the projectile's rotation; set by the pool type
  float offsetDistance = 0;         // units, added to both offsets
  float xOffset = 0, yOffset = 0;   // units; they do not turn with the angle
  float _xOffset = 0, _yOffset = 0;
  engine::AssetRef<engine::AudioClip> shootClip;
  bool randomizeOnEachShot = true;  // random pitch per shot
  float lowPitch = 0.9f, highPitch = 1.1f;
  engine::Ref<Utilities::PoolSystem> poolToGrabFrom;
  engine::Vec2 bulletDirection;     // units per second, for the next shot
  engine::Ref<engine::GameObject> bullet;  // the latest shot
  engine::Ref<BaseBullet> baseBullet;
  engine::Ref<engine::Animator> animator;
  float bulletsAngle = 0;           // degrees, the range of the latest ring

  static constexpr float kDegreeToRadian = 0.017453292f;
  static engine::Vec2 DegreeToVector2(float degree);
  static engine::Vec2 RadianToVector2(float radian);

  void SetPool(PoolType type);
  void SetDegreeToFireBullet(float degree);
  void SetFireRate(float value) { fireRate = value; }
  void ResetFireRate() { fireRate = _fireRate; }
  void SetBulletSpeed(float value) { bulletSpeed = value; }
  void RecalculateValues();
  void RecalcultaeBulletDirection();

  void ReleaseBullet();
  void ReleaseBulletInSetDirection();
  void ReleaseBulletInRandomDirection();
  void ReleaseBulletVerticalUpwards() {}
  void ReleaseBulletVerticalDownwards() {}
  void ReleaseCircleWaves(int numberOfWaves, float pauseBetweenWaves, float offset);
  void ReleaseBulletsInCircle(int amountOfBullets, float minRange, float maxRange, float offset);

 protected:
  void OnCreate() override;

 private:
  void FireBullet(engine::Vec2 velocity);
  engine::Routine CircelWaves(int numberOfWaves, float pauseBetweenWaves, float offsetDistanceEachWave);

  engine::SoundSource shotSound_;  // plays shootClip
};

}  // namespace TavrelGames::Aerowisp::Weapon

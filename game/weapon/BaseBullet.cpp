/*
 * Moves a projectile by a working velocity that is separate from the configured one. OnCreate
 * copies xSpeed and ySpeed into the working pair, Fly and SetSpeed change that pair alone, and
 * OnPhysicsStep applies it until an impact. OnFrame counts the lifetime and calls Impact when it
 * has run out.
 */
#include "game/weapon/BaseBullet.h"

#include "engine/physics/Collision.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace TavrelGames::Aerowisp::Weapon {

void BaseBullet::Reflect(engine::TypeBuilder& t) {
  t.Field("body", &BaseBullet::body)
      .Field("animator", &BaseBullet::animator)
      .Field("audioSource", &BaseBullet::audioSource)
      .Field("useImpactAnimation", &BaseBullet::useImpactAnimation)
      .Field("maxTTL", &BaseBullet::maxTTL)
      .Field("xSpeed", &BaseBullet::xSpeed)
      .Field("ySpeed", &BaseBullet::ySpeed)
      .Operation("Disable", &BaseBullet::Disable)
      .Operation("FlyLeft", &BaseBullet::FlyLeft)
      .Operation("FlyRight", &BaseBullet::FlyRight);
}

void BaseBullet::OnCreate() {
  _xSpeed = xSpeed;
  _ySpeed = ySpeed;
  if (!body) body = GetComponent<engine::Rigidbody>();
  if (!animator) animator = GetComponent<engine::Animator>();
  if (useImpactAnimation && !audioSource) audioSource = GetComponent<engine::AudioSource>();
}

// The working velocity is not restored here: a reused projectile keeps its last one until Fly or
// SetSpeed is called.
void BaseBullet::OnActivate() {
  tmpTime = 0;
  bulletHadImpact = false;
  if (useImpactAnimation && animator) animator->ResetTrigger(impactAnimationTriggerString);
}

void BaseBullet::Fly(bool right) { _xSpeed = right ? xSpeed : -xSpeed; }

void BaseBullet::SetSpeed(float x, float y) {
  _xSpeed = x;
  _ySpeed = y;
}

void BaseBullet::SetRotation(float angle) { transform().SetRotation(angle); }

void BaseBullet::OnFrame() {
  if (maxTTL < 0) return;
  tmpTime += engine::Time::DeltaTime();
  // Zero is a real limit, unlike a negative value: with maxTTL 0, the first frame of positive
  // length ends the flight.
  if (tmpTime > maxTTL) Impact();
}

void BaseBullet::OnPhysicsStep() {
  if (bulletHadImpact || !body) return;
  const float dt = engine::Time::FixedDeltaTime();
  body->MovePosition(body->position() + engine::Vec2(_xSpeed * dt, _ySpeed * dt));
}

void BaseBullet::Impact() {
  bulletHadImpact = true;
  // Without an animation nothing would call Disable later, so the object is deactivated at once.
  if (!useImpactAnimation || !animator) {
    Disable();
    return;
  }
  if (audioSource) audioSource->Play();
  animator->SetTrigger(impactAnimationTriggerString);
}

void BaseBullet::Disable() { gameObject().SetActive(false); }

}  // namespace TavrelGames::Aerowisp::Weapon

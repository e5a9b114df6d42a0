/*
 * Connects the Rigidbody component to a body record held by the physics module, found through the
 * id that OnCreate stores and OnDestroy clears. Setters with a backing field write it first, then
 * pass the value to Box2D if a record exists, so without a module they only keep the setting.
 * Velocity, force and teleport calls act on the body at once, while MovePosition and MoveRotation
 * leave a target in the record. Place and velocity vectors pass through Refused before anything is
 * changed.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder& t) {
  t.Field("bodyType", &Rigidbody::bodyType_)
      .Field("gravityScale", &Rigidbody::gravityScale_)
      .Field("freezeRotation", &Rigidbody::freezeRotation_)
      .Field("simulated", &Rigidbody::simulated_)
      .Field("linearDamping", &Rigidbody::linearDamping)
      .Field("mass", &Rigidbody::mass);
}

Rigidbody::~Rigidbody() = default;

namespace {
// Id 0 means no body, so the result is null before OnCreate, after OnDestroy or without a module,
// and callers must test it.
BodyRecord* Record(PhysicsModule* m, uint32_t id) { return m && id ? &m->impl().bodies[id] : nullptr; }
b2BodyType ToB2Type(BodyType t) {
  return t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
}
// Out of line, so the moves that call it every step stay lean.
void ReportNotANumber(const GameObject& object, const char* what) {
  Log::Error("Rigidbody on \"" + object.name() + "\": " + what + " that is not a number, ignored.");
}
}  // namespace

void Rigidbody::OnCreate() {
  module_ = PhysicsModule::Current();
  if (!module_) {
    Log::Warning("Rigidbody on \"" + gameObject().name() + "\": no physics module is running; the body does nothing.");
    return;
  }
  bodyId_ = module_->impl().AddBody(this, nullptr, gameObject(), ToB2Type(bodyType_));
}

void Rigidbody::OnDestroy() {
  // The stored pointer is compared with the running module before it is used, so nothing is
  // removed through a module that is no longer current.
  if (module_ && bodyId_ && PhysicsModule::Current() == module_) module_->impl().RemoveBody(bodyId_);
  bodyId_ = 0;
}

void Rigidbody::SetBodyType(BodyType type) {
  bodyType_ = type;
  if (auto* r = Record(module_, bodyId_)) {
    r->body->SetType(ToB2Type(type));
    r->mover = true;
  }
}

void Rigidbody::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (auto* r = Record(module_, bodyId_)) r->body->SetGravityScale(scale);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (auto* r = Record(module_, bodyId_)) r->body->SetFixedRotation(freeze);
}

void Rigidbody::SetSimulated(bool on) {
  simulated_ = on;
  if (auto* r = Record(module_, bodyId_)) {
    // At once, so queries and the next step agree; the touching set notices the change.
    r->SetState(on && isActiveAndEnabled(), r->sensorOnly);
  }
}

Vec2 Rigidbody::velocity() const {
  if (auto* r = Record(module_, bodyId_)) return FromB2(r->body->GetLinearVelocity());
  return {};
}

// A place or velocity that is not a number would take the body out of every contact (and
// Box2D's solver with it): refused, so the body goes on as it was.
bool Rigidbody::Refused(Vec2 v, const char* what) const {
  // One test covers both components, since NaN or infinity in either carries into the sum, and
  // opposite infinities add up to NaN.
  if (std::isfinite(v.x + v.y)) return false;
  ReportNotANumber(gameObject(), what);
  return true;
}

void Rigidbody::SetVelocity(Vec2 v) {
  if (Refused(v, "SetVelocity to a velocity")) return;
  if (auto* r = Record(module_, bodyId_)) {
    r->body->SetLinearVelocity(ToB2(v));
    r->userVelocity = ToB2(v);
  }
}

float Rigidbody::angularVelocity() const {
  // Box2D works in radians per second, this interface in degrees.
  if (auto* r = Record(module_, bodyId_)) return RadToDeg(r->body->GetAngularVelocity());
  return 0;
}

void Rigidbody::SetAngularVelocity(float dps) {
  if (auto* r = Record(module_, bodyId_)) r->body->SetAngularVelocity(DegToRad(dps));
}

Vec2 Rigidbody::position() const {
  // A transform moved by hand since the last step is where the body goes at the next one.
  const Vec2 placed = transform().position().xy();
  if (auto* r = Record(module_, bodyId_)) {
    const Vec2 written = r->writtenPos;
    // With 2.0 written and 2.5 now in the transform, the caller gets 2.5; within the tolerance the
    // body's own pose is returned.
    const bool movedByHand = std::fabs(placed.x - written.x) > 1e-5f || std::fabs(placed.y - written.y) > 1e-5f;
    if (!movedByHand) return FromB2(r->Pose().p);
  }
  return placed;
}

void Rigidbody::MovePosition(Vec2 p) {
  if (Refused(p, "MovePosition to a place")) return;
  if (auto* r = Record(module_, bodyId_)) {
    // The body does not move here, and a second call before the target is used replaces the first.
    r->hasTarget = true;
    r->target = p;
  }
}

void Rigidbody::Teleport(Vec2 p) {
  if (Refused(p, "Teleport to a place")) return;
  transform().SetPosition(p);
  if (auto* r = Record(module_, bodyId_)) {
    r->Place(ToB2(p), r->Angle());
    r->body->SetAwake(true);
    // Read back after SetPosition, so position() does not take the teleport for a move by hand.
    r->writtenPos = transform().position().xy();
    r->mover = true;
  }
}

void Rigidbody::MoveRotation(float degrees) {
  if (auto* r = Record(module_, bodyId_)) {
    r->hasRotTarget = true;
    r->targetRot = degrees;
  }
}

void Rigidbody::AddForce(Vec2 f) {
  // The true argument wakes a sleeping body, which would otherwise ignore the force.
  if (auto* r = Record(module_, bodyId_)) r->body->ApplyForceToCenter(ToB2(f), true);
}

void Rigidbody::AddImpulse(Vec2 i) {
  // Unlike a force, which acts over the next step, an impulse changes the velocity immediately, by
  // impulse divided by mass.
  if (auto* r = Record(module_, bodyId_)) r->body->ApplyLinearImpulseToCenter(ToB2(i), true);
}

}  // namespace engine

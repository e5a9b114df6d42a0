#pragma once
// Private to engine/physics (and engine/tiles' collider): the module's tables over Box2D.
// Components hold slot indices into these tables, never Box2D pointers.

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SensorSweep.h"

namespace engine {

struct BodyRecord {
  b2Body* body = nullptr;
  Rigidbody* rigidbody = nullptr;  // nullptr: the static body of one bodiless collider
  Collider* ownerCollider = nullptr;
  GameObject* object = nullptr;
  Vec2 writtenPos;
  float writtenRot = 0;
  bool hasTarget = false;
  Vec2 target;
  bool placeAfterStep = false;  // a kinematic move too long for one Box2D step
  bool hasRotTarget = false;
  float targetRot = 0;
  b2Vec2 userVelocity{0, 0};
  b2Transform preXf;
  bool mover = false;   // re-test its non-dynamic pairs this step
  bool active = false;  // simulated, on an active object
  bool sensorOnly = false;  // kinematic with triggers only: kept out of Box2D (SensorSweep)
  bool live = false;
  uint32_t fixtureChanges = 0;  // counts fixtures built and destroyed on it (SensorSweep's grid)
  // A sensor-only body's place: Box2D, which has it disabled, keeps the one it had before.
  b2Transform ownXf;
  float ownAngle = 0;  // radians

  b2Transform Pose() const { return sensorOnly ? ownXf : body->GetTransform(); }
  float Angle() const { return sensorOnly ? ownAngle : body->GetAngle(); }
  // The rotation's sine and cosine are worked out only when the angle changes.
  void Place(b2Vec2 p, float angle) {
    if (!sensorOnly) return body->SetTransform(p, angle);
    if (angle != ownAngle) {
      ownXf.q.Set(angle);
      ownAngle = angle;
    }
    ownXf.p = p;
  }

  // Box2D holds the body only while it is active and not sensor-only.
  void SetState(bool nowActive, bool nowSensorOnly) {
    if (nowSensorOnly && !sensorOnly) {
      ownXf = body->GetTransform();
      ownAngle = body->GetAngle();
    } else if (!nowSensorOnly && sensorOnly) {
      body->SetTransform(ownXf.p, ownAngle);
    }
    active = nowActive;
    sensorOnly = nowSensorOnly;
    if (body->IsEnabled() != (active && !sensorOnly)) body->SetEnabled(active && !sensorOnly);
    mover = true;
  }
};

struct ColliderRecord {
  Collider* collider = nullptr;
  uint32_t body = 0;  // slot of the body its fixtures sit on (0: none)
  uint32_t ownBody = 0;  // slot of its own static body, when it has no Rigidbody
  std::vector<b2Fixture*> fixtures;
  uint32_t serial = 0;
  Vec3 builtScale{1, 1, 1};
  Vec2 builtLocal;  // position relative to the body when built
  float builtRot = 0;  // degrees relative to the body when built
  bool dirty = true;
  bool live = false;
};

struct ContactPair {
  uint64_t key = 0;  // the two colliders' serials
  uint32_t colliderA = 0, colliderB = 0;  // slots
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool nonDynamic = false;
  Vec2 point;
  Vec2 normal;  // from a towards b
  float lambda = 1;  // fraction of the step at the first touch (several fixtures: the earliest)
};

struct PhysicsModule::Impl : public b2ContactFilter {
  explicit Impl(PhysicsSettings s);
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  PhysicsSettings settings;
  b2World world;
  std::vector<BodyRecord> bodies{1};        // slot 0 unused
  std::vector<uint32_t> freeBodies;
  std::vector<ColliderRecord> colliders{1};  // slot 0 unused
  std::vector<uint32_t> freeColliders;
  uint32_t nextSerial = 1;
  std::vector<ContactPair> previous;  // touching after the last step, by key
  std::vector<ContactPair> current;   // found this step, as found (a pair may come more than once)
  std::vector<ContactPair> settled;   // this step's, by key, each once
  std::vector<std::pair<uint64_t, uint32_t>> byKey;  // key and place in current
  SensorSweep sensors;
  uint64_t bodiesAdded = 0, bodiesAttached = 0;  // Rigidbodies made; of them, seen by SyncColliders
  size_t delivered = 0;
  float stepSeconds = 0.02f;

  uint32_t AddBody(Rigidbody* rb, Collider* owner, GameObject& object, b2BodyType type);
  void RemoveBody(uint32_t slot);
  uint32_t AddCollider(Collider* c);
  void RemoveCollider(uint32_t slot);
  void DestroyFixtures(ColliderRecord& r);
  void BuildFixtures(uint32_t slot, uint32_t bodySlot);
  void SyncColliders();
  Rigidbody* BodyFor(const ColliderRecord& r, const Collider& c) const;
  void Refilter(GameObject& object);
  void PreStep(float dt);
  void NonDynamicPass();
  void PostStep();
  void CollectBox2DContacts();
  void SettlePairs();
  void Deliver();

  static Collider* ColliderOf(const b2Fixture* f) { return ColliderOf(const_cast<b2Fixture*>(f)); }
  static Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
  uint32_t SlotOf(const b2Fixture* f) const { return ColliderOf(f)->colliderId_; }
  b2Transform PoseOf(const b2Fixture* f) const { return bodies[colliders[SlotOf(f)].body].Pose(); }
  bool PairAllowed(const Collider& a, const Collider& b) const;
  void AddPair(uint32_t sa, uint32_t sb, bool nonDynamic, Vec2 point, Vec2 normal, float lambda = 1);
};

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace engine

/*
 * Runs fixed physics steps between the scene's transforms and Box2D, and tells components which
 * contacts began, went on or ended. A step brings fixtures up to date, copies moved transforms in,
 * lets Box2D solve, finds the pairs Box2D does not make, writes poses back and then delivers the
 * events. The stages share the slot tables of bodies and colliders, and gather pairs in one list
 * that is sorted and compared with the last step's. Ray and overlap queries combine Box2D's
 * fixtures with those of trigger-only kinematic bodies, which are kept out of its world.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/ShapeSweep.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
PhysicsModule* currentModule = nullptr;

// The lower serial goes in the high half, so (7, 3) and (3, 7) give the same key. Serials are used
// because slots are handed out again after a collider is removed.
uint64_t PairKey(uint32_t serialA, uint32_t serialB) {
  if (serialA > serialB) std::swap(serialA, serialB);
  return (uint64_t(serialA) << 32) | serialB;
}

// The margin keeps rounding between Box2D and the transforms from counting as a move.
bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; }

// Smallest half extent a box may have before it is left out (Box2D needs an area).
constexpr float kMinHalfExtent = 0.0005f;
}  // namespace

PhysicsModule::Impl::Impl(PhysicsSettings s) : settings(s), world(b2Vec2(s.gravity.x, s.gravity.y)) {
  // Replaces Box2D's category and mask filtering with the project's layer table.
  world.SetContactFilter(this);
}

bool PhysicsModule::Impl::PairAllowed(const Collider& a, const Collider& b) const {
  return ProjectSettings::Current().LayersCollide(a.gameObject().layer(), b.gameObject().layer());
}

bool PhysicsModule::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return PairAllowed(*ColliderOf(a), *ColliderOf(b));
}

uint32_t PhysicsModule::Impl::AddBody(Rigidbody* rb, Collider* owner, GameObject& object, b2BodyType type) {
  uint32_t slot;
  if (!freeBodies.empty()) {
    slot = freeBodies.back();
    freeBodies.pop_back();
  } else {
    slot = static_cast<uint32_t>(bodies.size());
    bodies.emplace_back();
  }
  // Taken only after the table has grown, as emplace_back may move the records.
  BodyRecord& r = bodies[slot];
  r = BodyRecord{};
  b2BodyDef def;
  def.type = type;
  const Vec3 p = object.transform().position();
  const float rot = object.transform().rotation();
  def.position.Set(p.x, p.y);
  def.angle = DegToRad(rot);
  if (rb) {
    def.gravityScale = rb->gravityScale();
    def.fixedRotation = rb->freezeRotation();
    def.linearDamping = rb->linearDamping;
    def.enabled = rb->simulated();
  }
  r.body = world.CreateBody(&def);
  // Until the next SyncColliders, attachedRigidbody now searches the hierarchy, since the new body
  // may change which one a collider belongs to.
  if (rb) ++bodiesAdded;
  r.rigidbody = rb;
  r.ownerCollider = owner;
  r.object = &object;
  // Recording the starting pose keeps the first PreStep from taking it for a move made by the
  // game.
  r.writtenPos = {p.x, p.y};
  r.writtenRot = rot;
  r.mover = true;
  r.active = def.enabled;
  r.live = true;
  return slot;
}

void PhysicsModule::Impl::RemoveBody(uint32_t slot) {
  BodyRecord& r = bodies[slot];
  if (!r.live) return;
  // The colliders on it are found through its own fixtures, not a walk of every collider
  // (a level unload removes thousands of bodies in one frame). They go in slot order, as
  // Box2D reuses freed nodes in the order they were freed.
  std::vector<uint32_t> onBody;
  for (const b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) onBody.push_back(SlotOf(f));
  std::sort(onBody.begin(), onBody.end());
  // A collider with several fixtures was listed once for each of them.
  onBody.erase(std::unique(onBody.begin(), onBody.end()), onBody.end());
  for (uint32_t c : onBody) {
    DestroyFixtures(colliders[c]);
    // The collider itself lives on; the flag makes the next sync build its fixtures on whatever
    // body it then belongs to.
    colliders[c].dirty = true;
  }
  world.DestroyBody(r.body);
  r = BodyRecord{};
  freeBodies.push_back(slot);
}

uint32_t PhysicsModule::Impl::AddCollider(Collider* c) {
  uint32_t slot;
  if (!freeColliders.empty()) {
    slot = freeColliders.back();
    freeColliders.pop_back();
  } else {
    slot = static_cast<uint32_t>(colliders.size());
    colliders.emplace_back();
  }
  ColliderRecord& r = colliders[slot];
  r = ColliderRecord{};
  r.collider = c;
  // A fresh serial keeps pairs of this collider apart from those of an earlier one that held the
  // same slot.
  r.serial = nextSerial++;
  r.live = true;
  return slot;
}

void PhysicsModule::Impl::RemoveCollider(uint32_t slot) {
  ColliderRecord& r = colliders[slot];
  if (!r.live) return;
  // The fixtures go first, while the record still names the body they sit on.
  DestroyFixtures(r);
  if (r.ownBody) RemoveBody(r.ownBody);
  // A destroyed collider's pairs end without notification (its pointer is going away).
  std::erase_if(previous, [slot](const ContactPair& p) { return p.colliderA == slot || p.colliderB == slot; });
  r = ColliderRecord{};
  freeColliders.push_back(slot);
}

// The record's body must still be the one the fixtures were built on, so callers run this before
// they assign another. The change counter is raised only when there was something to destroy.
void PhysicsModule::Impl::DestroyFixtures(ColliderRecord& r) {
  if (r.fixtures.empty()) return;
  b2Body* body = bodies[r.body].body;
  ++bodies[r.body].fixtureChanges;
  for (b2Fixture* f : r.fixtures) body->DestroyFixture(f);
  r.fixtures.clear();
}

// Builds a collider's fixtures in the space of the given body, with the scale baked into the
// shapes. Any old fixtures must already be destroyed, since the record's body is overwritten here
// and new fixtures are appended to its list. The scale and relative pose are stored so that
// SyncColliders can tell when they no longer fit.
void PhysicsModule::Impl::BuildFixtures(uint32_t slot, uint32_t bodySlot) {
  ColliderRecord& r = colliders[slot];
  Collider& c = *r.collider;
  BodyRecord& b = bodies[bodySlot];
  r.body = bodySlot;
  r.dirty = false;
  b.mover = true;
  ++b.fixtureChanges;
  const Transform& t = c.transform();
  const Vec3 scale = t.lossyScale();
  r.builtScale = scale;
  const Vec2 bodyPos = FromB2(b.Pose().p);
  const float bodyDeg = RadToDeg(b.Angle());
  const bool sameObject = &c.gameObject() == b.object;
  // The offset as the body sees it: with the body at (1, 0) turned by 90 degrees and the collider
  // at (3, 0), the difference (2, 0) becomes (0, -2).
  r.builtLocal = sameObject ? Vec2{} : Rotate(t.position().xy() - bodyPos, -bodyDeg);
  r.builtRot = sameObject ? 0.0f : t.rotation() - bodyDeg;

  std::vector<ColliderShape> shapes;
  c.BuildShapes(shapes);
  // Sizes take the scale without its sign, while the centre below keeps it, so a mirrored object
  // mirrors its collider's offset without getting a negative extent.
  const float ax = std::fabs(scale.x), ay = std::fabs(scale.y);
  for (const ColliderShape& s : shapes) {
    // Shape centre in the collider object's space (scaled), then in the body's space.
    Vec2 center{s.center.x * scale.x, s.center.y * scale.y};
    if (!sameObject) center = Rotate(t.position().xy() + Rotate(center, t.rotation()) - bodyPos, -bodyDeg);
    b2FixtureDef def;
    def.isSensor = c.isTrigger();
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.density = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2PolygonShape box;
    b2CircleShape circle;
    if (s.kind == ColliderShape::Kind::Box) {
      const float hx = s.halfSize.x * ax, hy = s.halfSize.y * ay;
      // A box of 1 by 0.0008 has a half height of 0.0004 and gets no fixture. A collider left with
      // none is tried again at every sync while it stays enabled.
      if (hx < kMinHalfExtent || hy < kMinHalfExtent) continue;
      box.SetAsBox(hx, hy, ToB2(center), DegToRad(r.builtRot));
      def.shape = &box;
    } else {
      // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 under a scale of
      // (2, -3) gives 1.5.
      const float radius = s.radius * std::max(ax, ay);
      if (radius < kMinHalfExtent) continue;
      circle.m_p = ToB2(center);
      circle.m_radius = radius;
      def.shape = &circle;
    }
    r.fixtures.push_back(b.body->CreateFixture(&def));
  }
  // Box2D works the mass out again from density whenever such a fixture is added, so the wanted
  // mass is applied after each build. A 2 by 1 box weighs 2 at density 1; for a mass of 6, k is 3
  // and the inertia is tripled as well, which keeps the mass distribution.
  if (b.rigidbody && b.rigidbody->bodyType() == BodyType::Dynamic && b.rigidbody->mass > 0 && b.body->GetMass() > 0) {
    b2MassData md;
    b.body->GetMassData(&md);
    const float k = b.rigidbody->mass / md.mass;
    md.mass *= k;
    md.I *= k;
    b.body->SetMassData(&md);
  }
}

// The nearest Rigidbody up the collider's hierarchy. Most colliders sit on the object of
// the body they were built on: the first live Rigidbody there is still that one.
Rigidbody* PhysicsModule::Impl::BodyFor(const ColliderRecord& r, const Collider& c) const {
  if (r.body && r.body != r.ownBody) {
    const BodyRecord& b = bodies[r.body];
    if (b.live && b.rigidbody && b.object == &c.gameObject() && !b.rigidbody->destroyed()) return b.rigidbody;
  }
  return c.gameObject().GetComponentInParent<Rigidbody>();
}

// Settles for each live collider which body it belongs to and rebuilds its fixtures only when
// something they depend on has changed. It must run before PreStep, which reads the fixtures to
// find trigger-only bodies.
void PhysicsModule::Impl::SyncColliders() {
  bodiesAttached = bodiesAdded;
  for (uint32_t slot = 1; slot < colliders.size(); ++slot) {
    ColliderRecord& r = colliders[slot];
    if (!r.live) continue;
    Collider& c = *r.collider;
    if (!c.isActiveAndEnabled()) {
      // A collider's own static body is kept while it is switched off; only the fixtures go, and
      // their absence causes the rebuild once it is enabled again.
      if (!r.fixtures.empty()) DestroyFixtures(r);
      continue;
    }
    uint32_t bodySlot = 0;
    if (Rigidbody* rb = BodyFor(r, c)) {
      bodySlot = rb->bodyId_;
      if (!bodySlot) {  // its body is not made yet (inactive parent): nothing to attach to
        if (!r.fixtures.empty()) DestroyFixtures(r);
        continue;
      }
      // The collider has come under a Rigidbody, so the static body made for it alone is no longer
      // needed.
      if (r.ownBody) {
        DestroyFixtures(r);
        RemoveBody(r.ownBody);
        r.ownBody = 0;
      }
    } else {
      if (!r.ownBody) {
        DestroyFixtures(r);
        // AddBody may move the body table, but r points into the collider table and stays valid.
        r.ownBody = AddBody(nullptr, &c, c.gameObject(), b2_staticBody);
      }
      bodySlot = r.ownBody;
    }
    const bool outdated = c.ShapeOutdated();  // always asked, so it can track its source
    bool rebuild = outdated || r.dirty || r.fixtures.empty() || r.body != bodySlot;
    if (!rebuild) {
      // Scale is part of the built shapes, so a change needs new ones; z has no effect in 2D.
      const Vec3 s = c.transform().lossyScale();
      rebuild = s.x != r.builtScale.x || s.y != r.builtScale.y;
    }
    // On a child of the body's object the fixtures hold a fixed place in the body's space. If that
    // place was (2, 0) when built and is now (2, 0.5), they have to be built again.
    if (!rebuild && r.body != r.ownBody && &c.gameObject() != bodies[bodySlot].object) {
      const BodyRecord& b = bodies[bodySlot];
      const Vec2 local = Rotate(c.transform().position().xy() - FromB2(b.Pose().p), -RadToDeg(b.Angle()));
      const float rot = c.transform().rotation() - RadToDeg(b.Angle());
      rebuild = !Near(local, r.builtLocal) || std::fabs(rot - r.builtRot) > 1e-4f;
    }
    if (!rebuild) continue;
    // Must come before BuildFixtures, which overwrites the body slot that DestroyFixtures relies
    // on.
    if (r.body && !r.fixtures.empty()) DestroyFixtures(r);
    BuildFixtures(slot, bodySlot);
  }
}

void PhysicsModule::Impl::Refilter(GameObject& object) {
  for (const auto& comp : object.components())
    if (auto* c = ComponentAs<Collider>(comp.get()); c && c->colliderId_) {
      ColliderRecord& r = colliders[c->colliderId_];
      // Makes Box2D ask ShouldCollide again for contacts that already exist.
      for (b2Fixture* f : r.fixtures) f->Refilter();
      if (!r.body) continue;
      // Re-placing the body makes Box2D look for new pairs before its next contact update,
      // so a pair the new layer allows begins in the same step.
      BodyRecord& b = bodies[r.body];
      // Pairs without a dynamic body are not Box2D's, so NonDynamicPass has to test them again
      // under the new layer.
      b.mover = true;
      b.body->SetTransform(b.body->GetPosition(), b.body->GetAngle());
      b.body->SetAwake(true);
    }
}

namespace {
// A body without fixtures passes too.
bool TriggersOnly(const b2Body& body) {
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    if (!f->IsSensor()) return false;
  return true;
}
}  // namespace

// Brings each body in line with its object before Box2D steps: its enabled state, any pose the
// game has set, and the velocities that carry a kinematic body to its requested target.
void PhysicsModule::Impl::PreStep(float dt) {
  for (uint32_t slot = 1; slot < bodies.size(); ++slot) {
    BodyRecord& r = bodies[slot];
    if (!r.live) continue;
    Rigidbody* rb = r.rigidbody;
    const bool want = rb ? (rb->isActiveAndEnabled() && rb->simulated()) : true;
    const bool sensorOnly = rb && rb->bodyType() == BodyType::Kinematic && TriggersOnly(*r.body);
    if (r.active != want || r.sensorOnly != sensorOnly) r.SetState(want, sensorOnly);
    // An inactive body keeps its old written pose, so a move made in the meantime is noticed when
    // it becomes active again.
    if (!want) continue;
    const Transform& t = r.object->transform();
    const Vec2 p = t.position().xy();
    const float rot = t.rotation();
    // The written pose is the last one both sides agreed on; a transform that differs from it was
    // moved by the game, and the body is placed there at once.
    if (!Near(p, r.writtenPos) || std::fabs(rot - r.writtenRot) > 1e-4f) {
      r.Place(ToB2(p), DegToRad(rot));
      r.body->SetAwake(true);
      r.writtenPos = p;
      r.writtenRot = rot;
      r.mover = true;
    }
    // Taken after that placement, so the sweep in NonDynamicPass starts at the new place and does
    // not cross the space the object was moved over.
    r.preXf = r.Pose();
    if (r.sensorOnly) {
      // Moved by SensorSweep::Advance and re-tested every step (what it meets may move).
      r.userVelocity = r.body->GetLinearVelocity();
      r.mover = true;
    } else if (rb && rb->bodyType() == BodyType::Kinematic) {
      if (r.hasTarget) {
        r.userVelocity = r.body->GetLinearVelocity();
        // Box2D caps one step's translation (b2_maxTranslation); longer moves are placed after the step.
        r.placeAfterStep = (r.target - p).Length() > 0.95f * b2_maxTranslation;
        // The velocity that covers the way in exactly one step: 0.1 units in 0.02 seconds is 5
        // units per second. PostStep puts the saved velocity back.
        r.body->SetLinearVelocity(r.placeAfterStep ? b2Vec2(0, 0) : ToB2((r.target - p) / dt));
        if (r.placeAfterStep) r.mover = true;
      }
      if (r.hasRotTarget) r.body->SetAngularVelocity(DegToRad(r.targetRot - rot) / dt);
      const b2Vec2 v = r.body->GetLinearVelocity();
      if (v.x != 0 || v.y != 0 || r.body->GetAngularVelocity() != 0) r.mover = true;
    } else if (r.hasTarget && rb && rb->bodyType() == BodyType::Dynamic) {
      r.body->SetTransform(ToB2(r.target), r.body->GetAngle());
      // Cleared here because PostStep would otherwise replace the body's velocity with
      // userVelocity, which is not saved on this path.
      r.hasTarget = false;
    }
  }
}

// Appends a pair with the lower serial as side a, whichever side found it, and turns the normal to
// match. With serials 9 and 4 the sides swap and a normal of (1, 0) becomes (-1, 0). Repeats are
// allowed, as SettlePairs merges them.
void PhysicsModule::Impl::AddPair(uint32_t sa, uint32_t sb, bool nonDynamic, Vec2 point, Vec2 normal, float lambda) {
  ColliderRecord& ra = colliders[sa];
  ColliderRecord& rb = colliders[sb];
  if (ra.serial > rb.serial) {
    std::swap(sa, sb);
    normal = -normal;
  }
  ContactPair& p = current.emplace_back();
  p.key = PairKey(ra.serial, rb.serial);
  p.lambda = lambda;
  p.colliderA = sa;
  p.colliderB = sb;
  p.a = colliders[sa].collider;
  p.b = colliders[sb].collider;
  p.trigger = p.a->isTrigger() || p.b->isTrigger();
  p.nonDynamic = nonDynamic;
  p.point = point;
  p.normal = normal;
}

namespace {
// Non-dynamic fixtures in Box2D other than the body's own (pairs with a dynamic body are Box2D's).
struct CandidateQuery : b2QueryCallback {
  std::vector<b2Fixture*>* out;
  const b2Body* self;
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody() != self && f->GetBody()->GetType() != b2_dynamicBody) out->push_back(f);
    // Returning true lets the query go on to the next fixture.
    return true;
  }
};
}  // namespace

// Box2D makes contacts only where at least one body is dynamic, so static and kinematic pairs are
// found here. Pairs at rest are carried over, and bodies marked as movers are swept from their
// pose before the step to the one after it.
void PhysicsModule::Impl::NonDynamicPass() {
  // Pairs of two non-dynamic bodies that neither moved keep their state.
  for (const ContactPair& pair : previous) {
    if (!pair.nonDynamic) continue;
    const ColliderRecord& ra = colliders[pair.colliderA];
    const ColliderRecord& rb = colliders[pair.colliderB];
    // A pair that is not copied into current here or found again below ends in Deliver.
    if (ra.fixtures.empty() || rb.fixtures.empty()) continue;
    const BodyRecord& ba = bodies[ra.body];
    const BodyRecord& bb = bodies[rb.body];
    if (ba.mover || bb.mover || !ba.active || !bb.active) continue;
    if (!PairAllowed(*ra.collider, *rb.collider)) continue;
    current.push_back(pair);
  }

  for (uint32_t bslot = 1; bslot < bodies.size(); ++bslot) {
    BodyRecord& b = bodies[bslot];
    // Long moves are all placed before the first sweep, so each sweep sees the other bodies where
    // they end up.
    if (b.live && b.placeAfterStep) b.body->SetTransform(ToB2(b.target), b.body->GetAngle());
  }
  std::vector<b2Fixture*> candidates;
  for (uint32_t bslot = 1; bslot < bodies.size(); ++bslot) {
    BodyRecord& b = bodies[bslot];
    if (!b.live || !b.mover || !b.active || b.sensorOnly || b.body->GetType() == b2_dynamicBody) continue;
    const b2Transform xf = b.body->GetTransform();
    float clampLambda = 1;
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
      const b2Shape* shape = f->GetShape();
      b2AABB box, pre;
      shape->ComputeAABB(&box, xf, 0);
      shape->ComputeAABB(&pre, b.preXf, 0);
      // Covers both the start and the end: a unit box going from x 0 to 5 asks for everything
      // between -0.5 and 5.5.
      box.Combine(pre);
      candidates.clear();
      CandidateQuery q;
      q.out = &candidates;
      q.self = b.body;
      world.QueryAABB(&q, box);
      Collider* mine = ColliderOf(f);
      for (b2Fixture* g : candidates) {
        Collider* other = ColliderOf(g);
        if (!PairAllowed(*mine, *other)) continue;
        const BodyRecord& gb = bodies[colliders[other->colliderId_].body];
        const bool solidStatic = !f->IsSensor() && !g->IsSensor() && g->GetBody()->GetType() == b2_staticBody;
        const SweepHit hit = SweepShapes(*shape, b.preXf, xf, *g->GetShape(), gb.preXf, gb.body->GetTransform());
        if (!hit.touching) continue;
        // Only solid against static stops the body; triggers and other kinematic bodies are
        // reported without holding it back.
        if (solidStatic) clampLambda = std::min(clampLambda, hit.lambda);
        // Two movers each find their shared pair, as does each of a collider's fixtures.
        AddPair(mine->colliderId_, other->colliderId_, true, hit.point, hit.normal, hit.lambda);
      }
    }
    if (clampLambda < 1) {
      // A solid kinematic body ends its sweep at the first solid static collider.
      const b2Vec2 d = xf.p - b.preXf.p;
      const float len = d.Length();
      // Stops 0.001 units short of the touch. With a way of 2 and a touch at 0.5, back is 0.0005
      // and the body ends at 0.999 instead of 1. The min keeps it from ending up behind its start.
      const float back = len > 0 ? std::min(clampLambda, 0.001f / len) : 0;
      const b2Vec2 p = b.preXf.p + (clampLambda - back) * d;
      b.body->SetTransform(p, b.body->GetAngle());
      b.body->SetLinearVelocity(b2Vec2(0, 0));
      // PostStep restores this velocity after a move to a target, which would send the body on
      // into the wall.
      b.userVelocity.SetZero();
    }
  }
  // Runs last, when the solid kinematic bodies have reached their final places.
  sensors.FindPairs(*this);
}

void PhysicsModule::Impl::PostStep() {
  for (uint32_t slot = 1; slot < bodies.size(); ++slot) {
    BodyRecord& r = bodies[slot];
    if (!r.live) continue;
    // The mark holds for one step, so it is cleared only after NonDynamicPass has used it.
    r.mover = false;
    if (!r.active || r.body->GetType() == b2_staticBody) continue;
    if (r.hasTarget) {
      r.body->SetLinearVelocity(r.userVelocity);
      r.hasTarget = false;
      r.placeAfterStep = false;
    }
    if (r.hasRotTarget) {
      r.body->SetAngularVelocity(0);
      r.hasRotTarget = false;
    }
    // A sleeping body has not moved. A sensor-only body keeps its pose outside Box2D, so its sleep
    // state is not asked.
    if (!r.sensorOnly && !r.body->IsAwake()) continue;
    const Vec2 p = FromB2(r.Pose().p);
    const float rot = RadToDeg(r.Angle());
    Transform& t = r.object->transform();
    // Compared with the last written pose, not the last step's, so slow drift adds up: at 0.000004
    // units a step, the third step writes it.
    if (!Near(p, r.writtenPos)) {
      t.SetPosition(Vec3(p, t.position().z));
      // Stored along with the transform, or the next PreStep would take this write for a move by
      // the game.
      r.writtenPos = p;
    }
    if (!r.body->IsFixedRotation() && std::fabs(rot - r.writtenRot) > 1e-4f) {
      t.SetRotation(rot);
      r.writtenRot = rot;
    }
  }
}

void PhysicsModule::Impl::CollectBox2DContacts() {
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    // Box2D's list also holds contacts whose bounding boxes overlap while the shapes do not touch.
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!PairAllowed(*a, *b)) continue;  // a layer changed after Box2D's last filtering
    Vec2 point = FromB2(fa->GetBody()->GetPosition());
    Vec2 normal;
    // Sensor contacts have no manifold, so they keep the first body's position as the point and a
    // zero normal.
    if (!fa->IsSensor() && !fb->IsSensor()) {
      b2WorldManifold m;
      c->GetWorldManifold(&m);
      if (c->GetManifold()->pointCount > 0) point = FromB2(m.points[0]);
      normal = FromB2(m.normal);
    }
    AddPair(a->colliderId_, b->colliderId_, false, point, normal);
  }
}

namespace {
enum class Moment { Begin, Stay, End };

void CallHook(Component& c, Moment m, bool trigger, const Collision& col) {
  if (trigger) {
    if (m == Moment::Begin) c.OnTriggerBegin(col);
    else if (m == Moment::Stay) c.OnTriggerStay(col);
    else c.OnTriggerEnd(col);
  } else {
    if (m == Moment::Begin) c.OnCollisionBegin(col);
    else if (m == Moment::Stay) c.OnCollisionStay(col);
    else c.OnCollisionEnd(col);
  }
}

void DeliverToObject(GameObject& object, Moment m, bool trigger, const Collision& col, size_t& count) {
  // Checked for each event, as a hook called for an earlier one may have switched the object off.
  if (object.destroyed() || !object.activeInHierarchy()) return;
  const auto& comps = object.components();
  const size_t n = comps.size();  // components added by a hook wait for the next step
  for (size_t i = 0; i < n; ++i) {
    // Fetched by index each time, since a hook that adds a component may move the array.
    Component* c = comps[i].get();
    if (c->destroyed()) continue;
    CallHook(*c, m, trigger, col);
    ++count;
  }
}

// Tells one side about the other. The collider's own object hears first, then its body's object if
// that is a different one, so a Rigidbody on a parent also learns of contacts on its children's
// colliders.
void DeliverSide(Collider& self, Collider& other, Moment m, bool trigger, Vec2 point, Vec2 normal, size_t& count) {
  Collision col;
  col.collider = &other;
  col.gameObject = &other.gameObject();
  col.rigidbody = other.attachedRigidbody();
  col.otherCollider = &self;
  col.point = point;
  col.normal = normal;
  GameObject& own = self.gameObject();
  DeliverToObject(own, m, trigger, col, count);
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
    DeliverToObject(body->gameObject(), m, trigger, col, count);
}
}  // namespace

// This step's pairs by key, each once: as first found, with the point of the earliest touch
// (the first of equal ones), as each fixture of one collider may have found the pair.
void PhysicsModule::Impl::SettlePairs() {
  byKey.clear();
  for (uint32_t i = 0; i < current.size(); ++i) byKey.push_back({current[i].key, i});
  // The index sorts along with the key, so pairs of equal key stay in the order they were found.
  std::sort(byKey.begin(), byKey.end());
  settled.clear();
  for (const auto& [key, i] : byKey) {
    const ContactPair& p = current[i];
    if (settled.empty() || settled.back().key != key) {
      // With key 5 found at lambda 0.6 and again at 0.2, one pair remains and takes the point,
      // normal and lambda of the second.
      settled.push_back(p);
    } else if (ContactPair& s = settled.back(); p.lambda < s.lambda) {
      s.point = p.point;
      s.normal = p.normal;
      s.lambda = p.lambda;
    }
  }
  current.clear();
}

void PhysicsModule::Impl::Deliver() {
  struct Event {
    Moment moment;
    ContactPair pair;
  };
  // Leaves both lists sorted by key, which the comparison below depends on.
  SettlePairs();
  std::vector<Event> events;
  events.reserve(settled.size() + previous.size() / 8);
  // Ends first, then by pair (both lists are by key): the game reacts to contacts in the order
  // it hears them. A pair whose trigger flag changed ends as the one kind and begins as the other.
  const auto continues = [](const ContactPair& p, const std::vector<ContactPair>& in, size_t& at) {
    while (at < in.size() && in[at].key < p.key) ++at;
    return at < in.size() && in[at].key == p.key && in[at].trigger == p.trigger;
  };
  // The position only moves forward, so each comparison is a single pass over both lists; it
  // starts again from 0 for the second one.
  size_t at = 0;
  for (const ContactPair& p : previous)
    if (!continues(p, settled, at)) events.push_back({Moment::End, p});
  at = 0;
  // If the last step had keys 3 and 5 and this one has 5 and 8, then 3 ends, 5 stays and 8 begins.
  for (const ContactPair& p : settled) events.push_back({continues(p, previous, at) ? Moment::Stay : Moment::Begin, p});
  // Swapped before any hook runs, so touchingPairCount already answers for this step. The events
  // hold copies, so a change to either list does not disturb the loop.
  std::swap(previous, settled);

  // Hooks may deactivate or destroy objects; destruction waits for the end of the
  // frame, so every collider named here is still alive during this loop.
  delivered = 0;
  for (const Event& e : events) {
    const ContactPair& p = e.pair;
    // The slot could by now belong to another collider, so the stored pointer is compared with the
    // record before it is followed.
    if (!colliders[p.colliderA].live || colliders[p.colliderA].collider != p.a) continue;
    if (!colliders[p.colliderB].live || colliders[p.colliderB].collider != p.b) continue;
    DeliverSide(*p.a, *p.b, e.moment, p.trigger, p.point, p.normal, delivered);
    DeliverSide(*p.b, *p.a, e.moment, p.trigger, p.point, -p.normal, delivered);
  }
}

// ---- the module ----

PhysicsModule::PhysicsModule(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {
  // Colliders look the module up through this pointer when they are created, so it has to exist
  // before they do.
  currentModule = this;
  if (World::HasCurrent())
    World::Current().SetLayerListener([this](GameObject& object) { impl_->Refilter(object); });
}

PhysicsModule::~PhysicsModule() {
  // Leaves a module that was made later in place as the current one.
  if (currentModule == this) currentModule = nullptr;
  if (World::HasCurrent()) World::Current().SetLayerListener(nullptr);
}

PhysicsModule* PhysicsModule::Current() { return currentModule; }

void PhysicsModule::PhysicsStep(float stepSeconds) {
  Impl& m = *impl_;
  m.stepSeconds = stepSeconds;
  m.SyncColliders();
  m.PreStep(stepSeconds);
  m.world.Step(stepSeconds, m.settings.velocityIterations, m.settings.positionIterations);
  // Moves the sensor-only bodies, which Box2D's step leaves alone, before NonDynamicPass looks for
  // their pairs.
  m.sensors.Advance(m, stepSeconds);
  m.NonDynamicPass();
  m.PostStep();
  m.CollectBox2DContacts();
  // Last, so hooks see transforms that already hold this step's result.
  m.Deliver();
}

void PhysicsModule::SyncColliders() { impl_->SyncColliders(); }
size_t PhysicsModule::lastDeliveredCount() const { return impl_->delivered; }
size_t PhysicsModule::touchingPairCount() const { return impl_->previous.size(); }
Vec2 PhysicsModule::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsModule::SetGravity(Vec2 g) { impl_->world.SetGravity(ToB2(g)); }

namespace {
// Bit n stands for layer n: a mask of binary 101 takes in layers 0 and 2.
bool InMask(const Collider& c, LayerMask mask) { return (mask >> c.gameObject().layer()) & 1u; }

// Box2D reports fixtures along a ray in no fixed order. Returning -1 skips a fixture, and
// returning its fraction cuts the ray there, so whatever is reported later is nearer and the last
// hit kept is the nearest.
struct NearestRay : b2RayCastCallback {
  LayerMask mask;
  bool ignoreTriggers;
  const GameObject* ignore = nullptr;
  b2Fixture* hit = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
    if (ignoreTriggers && f->IsSensor()) return -1;
    Collider* c = PhysicsModule::Impl::ColliderOf(f);
    if (!InMask(*c, mask)) return -1;
    if (ignore) {
      if (&c->gameObject() == ignore) return -1;
      // A collider on another object is skipped as well when the body it moves with sits on the
      // ignored object.
      if (Rigidbody* rb = c->attachedRigidbody(); rb && &rb->gameObject() == ignore) return -1;
    }
    hit = f;
    point = p;
    normal = n;
    fraction = fr;
    return fr;
  }
};

struct CollectQuery : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsModule::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                 bool ignoreTriggers, const GameObject* ignoreObject) const {
  const Vec2 dir = direction.Normalized();
  // A ray without length or direction hits nothing, and Box2D is not asked.
  if (distance <= 0 || dir.LengthSquared() == 0) return std::nullopt;
  NearestRay cb;
  cb.mask = mask;
  cb.ignoreTriggers = ignoreTriggers;
  cb.ignore = ignoreObject;
  const b2Vec2 from = ToB2(origin), to = ToB2(origin + dir * distance);
  impl_->world.RayCast(&cb, from, to);
  // Sensor-only bodies are missing from Box2D's tree, so their fixtures are tested one by one.
  // They are all triggers, which is why this is left out when triggers are ignored.
  if (!ignoreTriggers) {
    std::vector<b2Fixture*> sensors;
    SensorSweep::Collect(*impl_, b2AABB{b2Min(from, to), b2Max(from, to)}, sensors);
    for (b2Fixture* f : sensors) {
      b2RayCastOutput out;
      // The length is limited to the best fraction so far, so a hit here is no farther than the
      // one it replaces.
      if (f->GetShape()->RayCast(&out, b2RayCastInput{from, to, cb.fraction}, impl_->PoseOf(f), 0))
        cb.ReportFixture(f, from + out.fraction * (to - from), out.normal, out.fraction);
    }
  }
  if (!cb.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = Impl::ColliderOf(cb.hit);
  hit.gameObject = &hit.collider->gameObject();
  hit.point = FromB2(cb.point);
  hit.normal = FromB2(cb.normal);
  // The fraction is of the whole ray: 0.25 of a distance of 8 is 2.
  hit.distance = cb.fraction * distance;
  return hit;
}

// Returns the first match found; where several colliders cover the point, no order among them is
// promised.
Collider* PhysicsModule::OverlapPoint(Vec2 point, LayerMask mask, bool ignoreTriggers) const {
  CollectQuery q;
  b2AABB box;
  // The tiny box only gathers candidates by their bounds; TestPoint then decides with the exact
  // shape.
  box.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
  impl_->world.QueryAABB(&q, box);
  SensorSweep::Collect(*impl_, box, q.found);
  for (b2Fixture* f : q.found) {
    if (ignoreTriggers && f->IsSensor()) continue;
    Collider* c = Impl::ColliderOf(f);
    if (InMask(*c, mask) && f->GetShape()->TestPoint(impl_->PoseOf(f), ToB2(point))) return c;
  }
  return nullptr;
}

std::vector<Collider*> PhysicsModule::OverlapBox(Vec2 center, Vec2 size, LayerMask mask, bool ignoreTriggers) const {
  CollectQuery q;
  b2AABB box;
  box.lowerBound = ToB2(center - size * 0.5f);
  box.upperBound = ToB2(center + size * 0.5f);
  impl_->world.QueryAABB(&q, box);
  SensorSweep::Collect(*impl_, box, q.found);
  b2PolygonShape probe;
  // The lower limit lets a size of 0 still work as a very small box. The probe is already in world
  // space, so it is tested with the identity transform.
  probe.SetAsBox(std::max(size.x * 0.5f, kMinHalfExtent), std::max(size.y * 0.5f, kMinHalfExtent), ToB2(center), 0);
  b2Transform identity;
  identity.SetIdentity();
  std::vector<Collider*> result;
  for (b2Fixture* f : q.found) {
    if (ignoreTriggers && f->IsSensor()) continue;
    Collider* c = Impl::ColliderOf(f);
    if (!InMask(*c, mask)) continue;
    // The query goes by bounding boxes, so a turned box may be listed although its shape lies
    // clear of the probe.
    if (!b2TestOverlap(&probe, 0, f->GetShape(), 0, identity, impl_->PoseOf(f))) continue;
    // A collider with several fixtures in the area is returned once.
    if (std::find(result.begin(), result.end(), c) == result.end()) result.push_back(c);
  }
  return result;
}

}  // namespace engine

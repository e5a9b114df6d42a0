#include "engine/physics/SensorSweep.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/ShapeSweep.h"

namespace engine {

void SensorSweep::Advance(PhysicsModule::Impl& m, float dt) {
  for (BodyRecord& r : m.bodies) {
    if (!r.live || !r.active || !r.sensorOnly) continue;
    const b2Vec2 p = r.hasTarget ? ToB2(r.target) : r.preXf.p + dt * r.body->GetLinearVelocity();
    const float angle = r.hasRotTarget ? DegToRad(r.targetRot) : r.body->GetAngle() + dt * r.body->GetAngularVelocity();
    r.body->SetTransform(p, angle);
  }
}

namespace {
b2AABB FixtureBox(const b2Fixture& f, const b2Transform& xf) {
  b2AABB box;
  f.GetShape()->ComputeAABB(&box, xf, 0);
  return box;
}

void Meet(PhysicsModule::Impl& m, b2Fixture* f, const BodyRecord& fb, b2Fixture* g, const BodyRecord& gb) {
  Collider* a = PhysicsModule::Impl::ColliderOf(f);
  Collider* b = PhysicsModule::Impl::ColliderOf(g);
  if (!m.PairAllowed(*a, *b)) return;
  const SweepHit hit = SweepShapes(*f->GetShape(), fb.preXf, fb.body->GetTransform(), *g->GetShape(), gb.preXf,
                                   gb.body->GetTransform(), false);
  if (hit.touching) m.AddPair(m.SlotOf(f), m.SlotOf(g), true, hit.point, hit.normal);
}

struct TreeQuery : b2QueryCallback {
  PhysicsModule::Impl* m;
  b2Fixture* fixture;
  const BodyRecord* body;
  bool ReportFixture(b2Fixture* g) override {
    Meet(*m, fixture, *body, g, m->bodies[m->colliders[m->SlotOf(g)].body]);
    return true;
  }
};
}  // namespace

void SensorSweep::FindPairs(PhysicsModule::Impl& m) {
  entries_.clear();
  for (uint32_t slot = 1; slot < m.bodies.size(); ++slot) {
    const BodyRecord& r = m.bodies[slot];
    if (!r.live || !r.active || !r.sensorOnly) continue;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box = FixtureBox(*f, r.body->GetTransform());
      box.Combine(FixtureBox(*f, r.preXf));
      entries_.push_back({box, f, slot});
    }
  }
  TreeQuery q;
  q.m = &m;
  for (const Entry& e : entries_) {
    q.fixture = e.fixture;
    q.body = &m.bodies[e.body];
    m.world.QueryAABB(&q, e.box);
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    for (size_t j = i + 1; j < entries_.size() && entries_[j].box.lowerBound.x <= e.box.upperBound.x; ++j) {
      const Entry& o = entries_[j];
      if (o.body == e.body || o.box.lowerBound.y > e.box.upperBound.y || o.box.upperBound.y < e.box.lowerBound.y)
        continue;
      Meet(m, e.fixture, m.bodies[e.body], o.fixture, m.bodies[o.body]);
    }
  }
}

void SensorSweep::Collect(const PhysicsModule::Impl& m, const b2AABB& box, std::vector<b2Fixture*>& out) {
  for (const BodyRecord& r : m.bodies) {
    if (!r.live || !r.active || !r.sensorOnly) continue;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
      if (b2TestOverlap(FixtureBox(*f, r.body->GetTransform()), box)) out.push_back(f);
  }
}

}  // namespace engine

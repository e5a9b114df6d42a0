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
                                   gb.body->GetTransform());
  if (hit.touching) m.AddPair(m.SlotOf(f), m.SlotOf(g), true, hit.point, hit.normal, hit.lambda);
}

// Boxes a little larger than the shapes, so nothing the exact test could call touching is left out.
constexpr float kMargin = 4 * b2_linearSlop;

b2AABB Widened(b2AABB box) {
  box.lowerBound -= b2Vec2(kMargin, kMargin);
  box.upperBound += b2Vec2(kMargin, kMargin);
  return box;
}

}  // namespace

void SensorSweep::Enter(uint32_t slot, StaticBody& s) {
  const b2Body& body = *s.body;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const b2AABB box = Widened(FixtureBox(*f, body.GetTransform()));
    statics_.Insert(box, {const_cast<b2Fixture*>(f), slot});
    s.boxes.push_back(box);
  }
}

void SensorSweep::Leave(uint32_t slot, StaticBody& s) {
  for (const b2AABB& box : s.boxes) statics_.Erase(box, [slot](const StaticFixture& f) { return f.body == slot; });
  s = StaticBody{};
}

// A static body enters again whenever it moved, changed its fixtures, type or enabled state.
void SensorSweep::UpdateGrid(const PhysicsModule::Impl& m) {
  if (staticBodies_.size() < m.bodies.size()) staticBodies_.resize(m.bodies.size());
  for (uint32_t slot = 1; slot < staticBodies_.size(); ++slot) {
    StaticBody& s = staticBodies_[slot];
    const b2Body* body = slot < m.bodies.size() && m.bodies[slot].live ? m.bodies[slot].body : nullptr;
    const bool wanted = body && body->GetType() == b2_staticBody && body->IsEnabled();
    if (wanted && s.body == body && s.fixtureChanges == m.bodies[slot].fixtureChanges &&
        s.xf.p == body->GetPosition() && s.xf.q.s == body->GetTransform().q.s && s.xf.q.c == body->GetTransform().q.c)
      continue;
    if (s.body) Leave(slot, s);
    if (!wanted) continue;
    s.body = body;
    s.xf = body->GetTransform();
    s.fixtureChanges = m.bodies[slot].fixtureChanges;
    Enter(slot, s);
  }
}

void SensorSweep::FindPairs(PhysicsModule::Impl& m) {
  UpdateGrid(m);
  entries_.clear();
  movers_.clear();
  for (uint32_t slot = 1; slot < m.bodies.size(); ++slot) {
    const BodyRecord& r = m.bodies[slot];
    if (!r.live || !r.active) continue;
    const bool moving = r.body->IsEnabled() && r.body->GetType() != b2_staticBody;
    if (!r.sensorOnly && !moving) continue;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box = FixtureBox(*f, r.body->GetTransform());
      box.Combine(FixtureBox(*f, r.preXf));
      (r.sensorOnly ? entries_ : movers_).push_back({Widened(box), f, slot});
    }
  }
  for (const Entry& e : entries_) {
    const BodyRecord& mine = m.bodies[e.body];
    statics_.Query(e.box, [&](const auto& c) { Meet(m, e.fixture, mine, c.value.fixture, m.bodies[c.value.body]); });
  }
  const auto byLeft = [](const Entry& a, const Entry& b) { return a.box.lowerBound.x < b.box.lowerBound.x; };
  // Stable: equal left edges stay in body order, the same in every build.
  std::stable_sort(entries_.begin(), entries_.end(), byLeft);
  std::stable_sort(movers_.begin(), movers_.end(), byLeft);
  const auto overlapY = [](const Entry& a, const Entry& b) {
    return a.box.lowerBound.y <= b.box.upperBound.y && b.box.lowerBound.y <= a.box.upperBound.y;
  };
  // Each overlapping pair along x is found from the one that starts further left (ties: the sensor).
  size_t firstMover = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    for (size_t j = i + 1; j < entries_.size() && entries_[j].box.lowerBound.x <= e.box.upperBound.x; ++j)
      if (entries_[j].body != e.body && overlapY(e, entries_[j]))
        Meet(m, e.fixture, m.bodies[e.body], entries_[j].fixture, m.bodies[entries_[j].body]);
    while (firstMover < movers_.size() && movers_[firstMover].box.lowerBound.x < e.box.lowerBound.x) ++firstMover;
    for (size_t j = firstMover; j < movers_.size() && movers_[j].box.lowerBound.x <= e.box.upperBound.x; ++j)
      if (overlapY(e, movers_[j])) Meet(m, e.fixture, m.bodies[e.body], movers_[j].fixture, m.bodies[movers_[j].body]);
  }
  size_t firstSensor = 0;
  for (const Entry& o : movers_) {
    while (firstSensor < entries_.size() && entries_[firstSensor].box.lowerBound.x <= o.box.lowerBound.x) ++firstSensor;
    for (size_t j = firstSensor; j < entries_.size() && entries_[j].box.lowerBound.x <= o.box.upperBound.x; ++j)
      if (overlapY(o, entries_[j])) Meet(m, entries_[j].fixture, m.bodies[entries_[j].body], o.fixture, m.bodies[o.body]);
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

#include "engine/physics/SensorSweep.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/data/ProjectSettings.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/ShapeSweep.h"

namespace engine {

void SensorSweep::Advance(PhysicsModule::Impl& m, float dt) {
  for (BodyRecord& r : m.bodies) {
    if (!r.live || !r.active || !r.sensorOnly) continue;
    const b2Vec2 p = r.hasTarget ? ToB2(r.target) : r.preXf.p + dt * r.body->GetLinearVelocity();
    const float angle = r.hasRotTarget ? DegToRad(r.targetRot) : r.ownAngle + dt * r.body->GetAngularVelocity();
    r.Place(p, angle);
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
  const SweepHit hit = SweepShapes(*f->GetShape(), fb.preXf, fb.Pose(), *g->GetShape(), gb.preXf, gb.Pose());
  if (hit.touching) m.AddPair(m.SlotOf(f), m.SlotOf(g), true, hit.point, hit.normal, hit.lambda);
}

// Boxes a little larger than the shapes, so nothing the exact test could call touching is left out.
constexpr float kMargin = 4 * b2_linearSlop;

// Any bound that is no number or infinite makes the sum so (as would bounds past 1e38).
bool Finite(const b2AABB& box) {
  return std::isfinite(box.lowerBound.x + box.lowerBound.y + box.upperBound.x + box.upperBound.y);
}

b2AABB Widened(b2AABB box) {
  box.lowerBound -= b2Vec2(kMargin, kMargin);
  box.upperBound += b2Vec2(kMargin, kMargin);
  return box;
}

// Testing each of `askers` boxes against each of `listed` boxes (a few instructions a pair)
// is cheaper than laying the listed boxes out in cells and asking those (some tens a box).
bool FewerThanAGridCosts(size_t askers, size_t listed) { return askers * listed <= 16 * (askers + listed); }

// Whether two colliders on any of these layers may meet.
bool LayersMeet(uint32_t layers) {
  const ProjectSettings& settings = ProjectSettings::Current();
  for (uint32_t a = layers; a; a &= a - 1)
    for (uint32_t b = a; b; b &= b - 1)
      if (settings.LayersCollide(std::countr_zero(a), std::countr_zero(b))) return true;
  return false;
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
  uint32_t sensorLayers = 0;
  for (uint32_t slot = 1; slot < m.bodies.size(); ++slot) {
    const BodyRecord& r = m.bodies[slot];
    if (!r.live || !r.active) continue;
    const bool moving = r.body->IsEnabled() && r.body->GetType() != b2_staticBody;
    if (!r.sensorOnly && !moving) continue;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
      b2AABB box = FixtureBox(*f, r.Pose());
      box.Combine(FixtureBox(*f, r.preXf));
      if (!Finite(box)) continue;  // placed at no number: it meets nothing
      (r.sensorOnly ? entries_ : movers_).push_back({Widened(box), f, slot});
      if (r.sensorOnly) sensorLayers |= 1u << PhysicsModule::Impl::ColliderOf(f)->gameObject().layer();
    }
  }
  for (const Entry& e : entries_) {
    const BodyRecord& mine = m.bodies[e.body];
    statics_.Query(e.box, [&](const auto& c) { Meet(m, e.fixture, mine, c.value.fixture, m.bodies[c.value.body]); });
  }
  const auto meet = [&](const Entry& e, const Entry& o) { Meet(m, e.fixture, m.bodies[e.body], o.fixture, m.bodies[o.body]); };
  if (!entries_.empty() && !movers_.empty()) {
    if (FewerThanAGridCosts(entries_.size(), movers_.size())) {
      for (const Entry& e : entries_)
        for (const Entry& o : movers_)
          if (b2TestOverlap(e.box, o.box)) meet(e, o);
    } else {
      PlaceInGrid(movers_, moverGrid_);
      for (const Entry& e : entries_) moverGrid_.Query(e.box, [&](const auto& c) { meet(e, movers_[c.value]); });
    }
  }
  // Bullets seldom meet bullets: this pass runs only when the layers let them.
  if (entries_.size() > 1 && LayersMeet(sensorLayers)) {
    const auto meetLater = [&](uint32_t i, uint32_t j) {
      if (j > i && entries_[j].body != entries_[i].body) meet(entries_[i], entries_[j]);
    };
    if (FewerThanAGridCosts(entries_.size(), entries_.size() / 2)) {
      for (uint32_t i = 0; i < entries_.size(); ++i)
        for (uint32_t j = i + 1; j < entries_.size(); ++j)
          if (b2TestOverlap(entries_[i].box, entries_[j].box)) meetLater(i, j);
    } else {
      PlaceInGrid(entries_, sensorGrid_);
      for (uint32_t i = 0; i < entries_.size(); ++i)
        sensorGrid_.Query(entries_[i].box, [&](const auto& c) { meetLater(i, c.value); });
    }
  }
}

// Cells about as large as the boxes: each box in a few cells, each cell holding a few boxes.
void SensorSweep::PlaceInGrid(const std::vector<Entry>& entries, BoxGrid<uint32_t>& grid) {
  b2AABB area = entries.front().box;
  float sides = 0;
  for (const Entry& e : entries) {
    area.Combine(e.box);
    const b2Vec2 size = e.box.upperBound - e.box.lowerBound;
    sides += std::max(size.x, size.y);
  }
  float cellSize = kCellSize;
  while (cellSize * entries.size() < sides) cellSize *= 2;
  grid.Reset(area, cellSize);
  for (uint32_t i = 0; i < entries.size(); ++i) grid.Insert(entries[i].box, i);
}

void SensorSweep::Collect(const PhysicsModule::Impl& m, const b2AABB& box, std::vector<b2Fixture*>& out) {
  for (const BodyRecord& r : m.bodies) {
    if (!r.live || !r.active || !r.sensorOnly) continue;
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
      if (b2TestOverlap(FixtureBox(*f, r.ownXf), box)) out.push_back(f);
  }
}

}  // namespace engine

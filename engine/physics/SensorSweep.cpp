#include "engine/physics/SensorSweep.h"

#include <algorithm>
#include <cmath>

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

constexpr float kCellSize = 2;  // units; most level rectangles and every bullet fit a few cells
// Boxes a little larger than the shapes, so nothing the exact test could call touching is left out.
constexpr float kMargin = 4 * b2_linearSlop;

// floor(v / kCellSize) without the library call (std::floor is one where SSE4.1 is not
// assumed): a bullet's box asks for it a dozen times a step. Exact: the cell size is a
// power of two, and level coordinates are far inside int's range.
int CellOf(float v) {
  const float cells = v * (1 / kCellSize);
  const int truncated = static_cast<int>(cells);
  return truncated - (cells < static_cast<float>(truncated));
}
uint64_t CellKey(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

b2AABB Widened(b2AABB box) {
  box.lowerBound -= b2Vec2(kMargin, kMargin);
  box.upperBound += b2Vec2(kMargin, kMargin);
  return box;
}

template <class Fn>
void ForEachCell(const b2AABB& box, Fn&& fn) {
  for (int x = CellOf(box.lowerBound.x); x <= CellOf(box.upperBound.x); ++x)
    for (int y = CellOf(box.lowerBound.y); y <= CellOf(box.upperBound.y); ++y) fn(x, y);
}
}  // namespace

void SensorSweep::Enter(uint32_t slot, StaticBody& s) {
  const b2Body& body = *s.body;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const b2AABB box = Widened(FixtureBox(*f, body.GetTransform()));
    ForEachCell(box, [&](int x, int y) {
      const uint64_t key = CellKey(x, y);
      grid_[key].push_back({box, const_cast<b2Fixture*>(f), slot});
      s.cells.push_back(key);
    });
  }
}

void SensorSweep::Leave(uint32_t slot, StaticBody& s) {
  for (uint64_t key : s.cells) {
    auto it = grid_.find(key);
    if (it == grid_.end()) continue;
    std::erase_if(it->second, [slot](const Cell& c) { return c.body == slot; });
    if (it->second.empty()) grid_.erase(it);
  }
  s = StaticBody{};
}

// A static body enters again whenever it moved, changed its fixtures, type or enabled state.
void SensorSweep::UpdateGrid(const PhysicsModule::Impl& m) {
  if (statics_.size() < m.bodies.size()) statics_.resize(m.bodies.size());
  for (uint32_t slot = 1; slot < statics_.size(); ++slot) {
    StaticBody& s = statics_[slot];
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

void SensorSweep::QueryGrid(PhysicsModule::Impl& m, const Entry& e) {
  const BodyRecord& mine = m.bodies[e.body];
  ForEachCell(e.box, [&](int x, int y) {
    const auto it = grid_.find(CellKey(x, y));
    if (it == grid_.end()) return;
    for (const Cell& c : it->second) {
      if (!b2TestOverlap(c.box, e.box)) continue;
      // A fixture over several cells is met in one only: where the two boxes' overlap starts.
      if (CellOf(std::max(c.box.lowerBound.x, e.box.lowerBound.x)) != x ||
          CellOf(std::max(c.box.lowerBound.y, e.box.lowerBound.y)) != y)
        continue;
      Meet(m, e.fixture, mine, c.fixture, m.bodies[c.body]);
    }
  });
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
  for (const Entry& e : entries_) QueryGrid(m, e);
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

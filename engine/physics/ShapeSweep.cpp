#include "engine/physics/ShapeSweep.h"

#include <box2d/b2_distance.h>

namespace engine {

namespace {
// Deeper than half the shapes' rounding radii: the mover began inside; resting on the
// surface is not "inside".
bool StartedInside(const b2Shape& a, const b2Shape& b, const b2Transform& xa, const b2Transform& xb) {
  b2DistanceInput in;
  in.proxyA.Set(&a, 0);
  in.proxyB.Set(&b, 0);
  in.transformA = xa;
  in.transformB = xb;
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance < 0.5f * (in.proxyA.m_radius + in.proxyB.m_radius);
}
}  // namespace

SweepHit SweepShapes(const b2Shape& a, const b2Transform& preA, const b2Transform& endA, const b2Shape& b,
                     const b2Transform& preB, const b2Transform& endB, bool stopAtSurface) {
  SweepHit hit;
  hit.point = {endA.p.x, endA.p.y};
  const bool overlapAtEnd = b2TestOverlap(&a, 0, &b, 0, endA, endB);
  hit.touching = overlapAtEnd;
  const b2Vec2 moveB = endB.p - preB.p;
  const b2Vec2 d = endA.p - preA.p - moveB;  // A's motion seen from B
  if (d.x == 0 && d.y == 0) return hit;
  if (overlapAtEnd && !(stopAtSurface && !StartedInside(a, b, preA, preB))) return hit;
  b2ShapeCastInput in;
  in.proxyA.Set(&b, 0);
  in.proxyB.Set(&a, 0);
  in.transformA = preB;
  in.transformB = preA;
  in.translationB = d;
  b2ShapeCastOutput out;
  if (b2ShapeCast(&out, &in) && out.lambda <= 1) {
    // A cast that begins in touch reports a hit at once whichever way the mover goes: one
    // that leaves the surface or runs along it meets nothing on the way.
    const b2Vec2 towardsB = -out.normal;
    if (out.lambda == 0 && b2Dot(d, towardsB) <= 1e-3f * d.Length()) return hit;
    hit.touching = true;
    hit.lambda = out.lambda;
    const b2Vec2 p = out.point + out.lambda * moveB;
    hit.point = {p.x, p.y};
    hit.normal = {-out.normal.x, -out.normal.y};
  }
  return hit;
}

}  // namespace engine

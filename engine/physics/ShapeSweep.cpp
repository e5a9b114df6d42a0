#include "engine/physics/ShapeSweep.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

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

// The middle of where the two shapes' boxes overlap: a point inside both when the shapes
// are boxes along the axes (tile rectangles, bullets flying level).
b2Vec2 OverlapMiddle(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
  b2AABB boxA, boxB;
  a.ComputeAABB(&boxA, xa, 0);
  b.ComputeAABB(&boxB, xb, 0);
  return 0.5f * (b2Max(boxA.lowerBound, boxB.lowerBound) + b2Min(boxA.upperBound, boxB.upperBound));
}

// The middle of the contact between two shapes that touch: of the shared stretch where a
// face meets a face, the point where a corner meets.
b2Vec2 ContactMiddle(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb,
                     b2Vec2 otherwise) {
  const auto polygon = [](const b2Shape& s) { return static_cast<const b2PolygonShape*>(&s); };
  const auto circle = [](const b2Shape& s) { return static_cast<const b2CircleShape*>(&s); };
  const bool polygonA = a.GetType() == b2Shape::e_polygon, polygonB = b.GetType() == b2Shape::e_polygon;
  const bool circleA = a.GetType() == b2Shape::e_circle, circleB = b.GetType() == b2Shape::e_circle;
  b2Manifold m;
  m.pointCount = 0;
  if (polygonA && polygonB) b2CollidePolygons(&m, polygon(a), xa, polygon(b), xb);
  else if (polygonA && circleB) b2CollidePolygonAndCircle(&m, polygon(a), xa, circle(b), xb);
  else if (circleA && polygonB) b2CollidePolygonAndCircle(&m, polygon(b), xb, circle(a), xa);
  else if (circleA && circleB) b2CollideCircles(&m, circle(a), xa, circle(b), xb);
  if (m.pointCount == 0) return otherwise;
  // The manifold is in the frame of the shape it was built from first.
  const bool swapped = circleA && polygonB;
  b2WorldManifold world;
  world.Initialize(&m, swapped ? xb : xa, swapped ? b.m_radius : a.m_radius, swapped ? xa : xb,
                   swapped ? a.m_radius : b.m_radius);
  b2Vec2 sum(0, 0);
  for (int i = 0; i < m.pointCount; ++i) sum += world.points[i];
  return (1.0f / m.pointCount) * sum;
}
// Two circles whose centres stay further apart than their radii and a margin, both on the
// way (as the cast below moves them) and at the end, cannot touch: every exact test below
// would say so, at several times the cost. Most pairs a bullet's box finds among large
// circles (an enemy's range) are of this kind.
bool CirclesStayApart(const b2Shape& a, const b2Transform& preA, const b2Transform& endA, const b2Shape& b,
                      const b2Transform& preB, const b2Transform& endB) {
  if (a.GetType() != b2Shape::e_circle || b.GetType() != b2Shape::e_circle) return false;
  const b2Vec2 ca = static_cast<const b2CircleShape&>(a).m_p, cb = static_cast<const b2CircleShape&>(b).m_p;
  const float reach = a.m_radius + b.m_radius + b2_linearSlop;
  const b2Vec2 end = b2Mul(endB, cb) - b2Mul(endA, ca);
  if (b2Dot(end, end) <= reach * reach) return false;
  // B's centre seen from A's over the cast: from `start`, moving by -d.
  const b2Vec2 start = b2Mul(preB, cb) - b2Mul(preA, ca);
  const b2Vec2 d = (endA.p - preA.p) - (endB.p - preB.p);
  const float length2 = b2Dot(d, d);
  const float t = length2 > 0 ? b2Clamp(b2Dot(start, d) / length2, 0.0f, 1.0f) : 0.0f;
  const b2Vec2 nearest = start - t * d;
  return b2Dot(nearest, nearest) > reach * reach;
}
}  // namespace

SweepHit SweepShapes(const b2Shape& a, const b2Transform& preA, const b2Transform& endA, const b2Shape& b,
                     const b2Transform& preB, const b2Transform& endB) {
  SweepHit hit;
  if (CirclesStayApart(a, preA, endA, b, preB, endB)) {
    hit.point = {endA.p.x, endA.p.y};
    return hit;
  }
  const bool overlapAtEnd = b2TestOverlap(&a, 0, &b, 0, endA, endB);
  hit.touching = overlapAtEnd;
  const b2Vec2 inside = overlapAtEnd ? OverlapMiddle(a, endA, b, endB) : endA.p;
  hit.point = {inside.x, inside.y};
  const b2Vec2 moveB = endB.p - preB.p;
  const b2Vec2 d = endA.p - preA.p - moveB;  // A's motion seen from B
  if (d.x == 0 && d.y == 0) return hit;
  // One that began inside may leave, and where it first touched is unknown.
  if (overlapAtEnd && StartedInside(a, b, preA, preB)) return hit;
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
    b2Transform touchA = preA, touchB = preB;
    touchA.p += out.lambda * (endA.p - preA.p);
    touchB.p += out.lambda * moveB;
    const b2Vec2 p = ContactMiddle(a, touchA, b, touchB, out.point + out.lambda * moveB);
    hit.point = {p.x, p.y};
    hit.normal = {-out.normal.x, -out.normal.y};
  }
  return hit;
}

}  // namespace engine

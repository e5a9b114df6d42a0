#pragma once
// Private to engine/physics: whether two shapes, each moving by translation during the
// step, touch at its end or on the way (the test behind every pair the module finds).

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

struct SweepHit {
  bool touching = false;
  float lambda = 1;  // fraction of the move at the first touch on the way (1: none)
  Vec2 point;        // world units
  Vec2 normal;       // unit, from the first shape towards the second; zero when unknown
};

// The point is where the first shape first touched the second on the way, with the normal
// there; for one that began inside, a point inside both and no normal; for none, where the
// first shape ends.
SweepHit SweepShapes(const b2Shape& a, const b2Transform& preA, const b2Transform& endA, const b2Shape& b,
                     const b2Transform& preB, const b2Transform& endB);

}  // namespace engine

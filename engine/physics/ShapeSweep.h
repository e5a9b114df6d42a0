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

// stopAtSurface: cast even when the first shape ends inside the second (so a solid mover
// can be stopped at the surface), unless it started inside (then it may leave).
SweepHit SweepShapes(const b2Shape& a, const b2Transform& preA, const b2Transform& endA, const b2Shape& b,
                     const b2Transform& preB, const b2Transform& endB, bool stopAtSurface);

}  // namespace engine

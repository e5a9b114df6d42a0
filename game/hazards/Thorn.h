#pragma once
// Thorns that jump to a random spot on one of four stretches of the level when
// their animation (or another scene binding) calls ChangePosition.

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class Thorn : public engine::Component {
 public:
  static constexpr const char* TypeName = "Thorn";
  static void Reflect(engine::TypeBuilder& t);

  struct SpawnRange {
    float xstart, xend, y;  // world units
    SpawnRange(float xStart, float xEnd, float yAt) : xstart(xStart), xend(xEnd), y(yAt) {}
    // A uniformly random x in [xstart, xend] at y.
    engine::Vec3 CalculatePos() const;
  };

  static inline const std::array<SpawnRange, 4> positions{
      SpawnRange(3.35f, 17.64f, 4.36f), SpawnRange(2.35f, 37.34f, 10.36f), SpawnRange(111.18f, 121.83f, 4.32f),
      SpawnRange(4.44f, 84.8f, 57.376f)};

  void ChangePosition();
};

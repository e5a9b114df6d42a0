#pragma once
// Private to engine/physics: kinematic bodies whose colliders are all triggers are kept
// out of Box2D (disabled there, so they pay for neither its broad phase nor its solver).
// This moves them by their velocity or kinematic move, and finds their pairs through grids
// of boxes: the static fixtures' (kept up to date body by body, as the level hardly
// changes), Box2D's moving bodies' and, when their layers may meet, their own (both laid
// out each step). Both sides' motions are swept, so a fast one cannot skip a wall.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/BoxGrid.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

class SensorSweep {
 public:
  // After Box2D's step: places every sensor-only body at the end of its move.
  void Advance(PhysicsModule::Impl& m, float stepSeconds);
  // After every other body has its final place: adds the sensor-only bodies' pairs.
  void FindPairs(PhysicsModule::Impl& m);
  // Sensor-only fixtures whose box at the body's present place overlaps `box` (for queries).
  static void Collect(const PhysicsModule::Impl& m, const b2AABB& box, std::vector<b2Fixture*>& out);

 private:
  struct Entry {
    b2AABB box;  // swept over the step
    b2Fixture* fixture;
    uint32_t body;  // slot
  };
  struct StaticFixture {
    b2Fixture* fixture;
    uint32_t body;
  };
  // The fixtures of one enabled static body as entered in the grid.
  struct StaticBody {
    const b2Body* body = nullptr;
    b2Transform xf;
    uint32_t fixtureChanges = 0;
    std::vector<b2AABB> boxes;
  };
  static constexpr float kCellSize = 2;  // units; most level rectangles and every bullet fit a few cells

  void UpdateGrid(const PhysicsModule::Impl& m);
  void Enter(uint32_t slot, StaticBody& s);
  void Leave(uint32_t slot, StaticBody& s);
  static void PlaceInGrid(const std::vector<Entry>& entries, BoxGrid<uint32_t>& grid);

  std::vector<Entry> entries_;  // the sensor-only bodies' fixtures
  std::vector<Entry> movers_;   // fixtures of the bodies Box2D moves
  std::vector<StaticBody> staticBodies_;  // by body slot
  BoxGrid<StaticFixture> statics_{kCellSize};
  BoxGrid<uint32_t> moverGrid_{kCellSize};   // index into movers_, laid out each step
  BoxGrid<uint32_t> sensorGrid_{kCellSize};  // index into entries_, when sensors may meet sensors
};

}  // namespace engine

#pragma once
// The grid layout of tile layers (its children): converts world positions to cells and back.
// Cell (0, 0) has its lower-left corner at the grid object's position. Rotation and scale
// of the grid object are not applied.

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/CellPos.h"

namespace engine {

class Grid : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Tiles.Grid";
  static void Reflect(TypeBuilder& t);

  CellPos WorldToCell(Vec3 world) const;
  CellPos WorldToCell(Vec2 world) const { return WorldToCell(Vec3(world)); }
  // The cell, or nothing for a position more than kMaxCell cells away from the grid (or
  // not a number), where an int cell and sums of cells would overflow.
  std::optional<CellPos> TryWorldToCell(Vec3 world) const;
  static constexpr float kMaxCell = 1e6f;
  // The lower-left corner of a cell, and its centre (world units).
  Vec3 CellToWorld(CellPos cell) const;
  Vec3 GetCellCenterWorld(CellPos cell) const;
  // Cell to and from the grid object's local space (no object transform).
  CellPos LocalToCell(Vec2 local) const;
  Vec2 CellToLocal(CellPos cell) const;

  Vec2 cellSize{1, 1};  // units per cell, > 0
};

}  // namespace engine

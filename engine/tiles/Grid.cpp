/*
 * Turns positions into cells by subtracting the object's position, dividing by cellSize and
 * flooring; the way back multiplies and adds.
 */
#include "engine/tiles/Grid.h"

#include <cmath>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Grid::Reflect(TypeBuilder& t) { t.Field("cellSize", &Grid::cellSize); }

CellPos Grid::LocalToCell(Vec2 local) const {
  // Floor rather than a plain cast, which rounds toward zero: with cellSize 1, x = -0.5 must give
  // cell -1, not share cell 0.
  return {static_cast<int>(std::floor(local.x / cellSize.x)), static_cast<int>(std::floor(local.y / cellSize.y)), 0};
}

Vec2 Grid::CellToLocal(CellPos cell) const { return {cell.x * cellSize.x, cell.y * cellSize.y}; }

CellPos Grid::WorldToCell(Vec3 world) const { return LocalToCell((world - transform().position()).xy()); }

std::optional<CellPos> Grid::TryWorldToCell(Vec3 world) const {
  const Vec2 local = (world - transform().position()).xy();
  const float x = std::floor(local.x / cellSize.x), y = std::floor(local.y / cellSize.y);
  // The negated <= also catches NaN, which fails every comparison. It must come before the casts,
  // since casting a float outside int's range is undefined.
  if (!(std::abs(x) <= kMaxCell && std::abs(y) <= kMaxCell)) return std::nullopt;
  return CellPos{static_cast<int>(x), static_cast<int>(y), 0};
}

Vec3 Grid::CellToWorld(CellPos cell) const { return transform().position() + Vec3(CellToLocal(cell)); }

Vec3 Grid::GetCellCenterWorld(CellPos cell) const { return CellToWorld(cell) + Vec3(cellSize * 0.5f); }

}  // namespace engine

#pragma once
// A* over grid cells: 8 neighbours, a diagonal step only when both orthogonal
// neighbours are free (no corner cutting). Costs 1 and sqrt(2); octile heuristic.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/tiles/CellPos.h"

namespace engine {

struct AStarQuery {
  CellPos start;
  CellPos goal;
  std::function<bool(CellPos)> blocked;  // true: the cell cannot be entered
  CellBounds area;                       // cells outside are blocked
  size_t maxExpanded = 50000;            // gives up (no route) past this many cells
};

// The cells from start to goal, both included; empty when there is no route
// (or when the goal itself is blocked).
std::vector<CellPos> FindPath(const AStarQuery& query);

}  // namespace engine

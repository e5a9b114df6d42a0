/*
 * Keeps one shared tile per occupied cell in a hash map and stamps each change with a growing
 * revision, so that readers can ask what changed since they last looked. SetTile and PutTile write
 * the map, RefreshTile leaves it alone, and all three end in Changed, which raises the revision
 * and calls the listener. Writes and lookups set z to 0 first, so cells that differ only in z are
 * one cell.
 */
#include "engine/tiles/TileLayer.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/tiles/Grid.h"

namespace engine {

CellBounds TileLayer::cellBounds() const {
  if (cells_.empty()) return {};
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const auto& [c, t] : cells_) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
  // Both ends are inclusive, hence the + 1: occupied cells from x = -2 to x = 3 give a width of 6.
  return {{x0, y0, 0}, {x1 - x0 + 1, y1 - y0 + 1, 1}};
}

TileType* TileLayer::GetTile(CellPos cell) const {
  cell.z = 0;
  auto it = cells_.find(cell);
  return it == cells_.end() ? nullptr : it->second.get();
}

const std::string& TileLayer::SpritePathAt(CellPos cell) const {
  static const std::string none;
  TileType* t = GetTile(cell);
  return t ? t->spritePath() : none;
}

bool TileLayer::BlocksAt(CellPos cell) const {
  TileType* t = GetTile(cell);
  return t && t->blocks();
}

std::vector<CellPos> TileLayer::ChangedCellsSince(uint64_t sinceRevision) const {
  std::vector<std::pair<uint64_t, CellPos>> found;
  for (const auto& [c, rev] : changedAt_)
    if (rev > sinceRevision) found.push_back({rev, c});
  // The hash map has no useful order; no two cells share a revision, so sorting by it gives one
  // definite order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CellPos> cells;
  for (const auto& f : found) cells.push_back(f.second);
  return cells;
}

Grid* TileLayer::grid() const {
  GameObject* p = gameObject().parent();
  return p ? p->GetComponent<Grid>() : GetComponent<Grid>();
}

void TileLayer::SetTile(CellPos cell, std::shared_ptr<TileType> tile) {
  cell.z = 0;
  TileType* raw = tile.get();
  // Stored before StartUp so that the tile is already in the layer when it runs; `raw` is taken
  // first because the move empties `tile`.
  PutTile(cell, std::move(tile));
  if (raw) raw->StartUp(cell, *this);
  TellNeighbours(cell);
}

void TileLayer::TellNeighbours(CellPos cell) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const CellPos next{cell.x + dx, cell.y + dy, 0};
      // The tile may replace itself while it listens: hold it.
      auto found = cells_.find(next);
      if (found == cells_.end()) continue;
      std::shared_ptr<TileType> tile = found->second;
      tile->NeighbourChanged(next, *this);
    }
}

void TileLayer::PutTile(CellPos cell, std::shared_ptr<TileType> tile) {
  cell.z = 0;
  if (tile) cells_[cell] = std::move(tile);
  else cells_.erase(cell);
  Changed(cell);
}

void TileLayer::RefreshTile(CellPos cell) {
  cell.z = 0;
  Changed(cell);
}

void TileLayer::Changed(CellPos cell) {
  // A later change overwrites the cell's stamp, so a cell is listed once, at its latest change. A
  // cleared cell keeps its entry here, which is how readers learn of the removal.
  changedAt_[cell] = ++revision_;
  if (listener_) listener_(cell);
}

}  // namespace engine

#pragma once
// A tile layer: a tile type per cell, on an object under a Grid. The renderer reads it
// through the read-only part below (bounds, tile and sprite per cell, the revision and
// the cells changed since a revision) and redraws what changed.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/CellPos.h"
#include "engine/tiles/TileType.h"

namespace engine {

class Grid;

class TileLayer : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Tiles.TileLayer";

  // ---- read-only view (renderer, collider, path agent) ----
  // The smallest rectangle holding every occupied cell.
  CellBounds cellBounds() const;
  TileType* GetTile(CellPos cell) const;
  template <class T> T* GetTile(CellPos cell) const { return dynamic_cast<T*>(GetTile(cell)); }
  bool HasTile(CellPos cell) const { return GetTile(cell) != nullptr; }
  // The sprite path of the cell's tile ("" when empty or spriteless).
  const std::string& SpritePathAt(CellPos cell) const;
  bool BlocksAt(CellPos cell) const;
  // Grows by one on every change (tile set, removed or refreshed).
  uint64_t revision() const { return revision_; }
  // Cells set, removed or refreshed after `sinceRevision`, oldest first (each once).
  std::vector<CellPos> ChangedCellsSince(uint64_t sinceRevision) const;
  // The grid of the parent (nullptr when there is none).
  Grid* grid() const;
  size_t tileCount() const { return cells_.size(); }
  template <class Fn> void ForEachTile(Fn&& fn) const {
    for (const auto& [cell, tile] : cells_) fn(cell, *tile);
  }

  // ---- changes ----
  // Places a tile type (shared) and runs its StartUp for the cell; nullptr clears the cell.
  // Either way the tiles of the eight cells around it hear of it (NeighbourChanged).
  void SetTile(CellPos cell, std::shared_ptr<TileType> tile);
  // Puts a tile type in the cell without running StartUp (the caller did).
  void PutTile(CellPos cell, std::shared_ptr<TileType> tile);
  // Asks for the cell to be drawn again (its tile changed its look).
  void RefreshTile(CellPos cell);
  // Called on every change, with the cell (the renderer may subscribe instead of polling).
  using CellListener = std::function<void(CellPos)>;
  void SetCellListener(CellListener listener) { listener_ = std::move(listener); }

 private:
  void Changed(CellPos cell);
  void TellNeighbours(CellPos cell);
  std::unordered_map<CellPos, std::shared_ptr<TileType>> cells_;
  std::unordered_map<CellPos, uint64_t> changedAt_;  // cell -> revision of its last change
  uint64_t revision_ = 0;
  CellListener listener_;
};

}  // namespace engine

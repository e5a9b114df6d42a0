#pragma once
// Tile types (tile assets). A cell holds a shared tile type; a type that keeps per-cell
// state (a destructible tile, say) puts a copy of its own into each cell.

#include <memory>
#include <string>

#include "engine/tiles/CellPos.h"

namespace engine {

class TileLayer;

class TileType {
 public:
  virtual ~TileType() = default;
  // The sprite's asset path; empty: the cell draws nothing.
  virtual const std::string& spritePath() const = 0;
  // Whether the cell takes part in the layer's collision shape.
  virtual bool blocks() const = 0;
  // A copy of this tile type (for per-cell state).
  virtual std::shared_ptr<TileType> Clone() const = 0;
  // Runs when the tile is placed in a cell of a layer (see TileLayer::SetTile).
  virtual void StartUp(CellPos /*cell*/, TileLayer& /*layer*/) {}
  // Runs when one of the eight cells around this one is set or cleared (see TileLayer::SetTile).
  virtual void NeighbourChanged(CellPos /*cell*/, TileLayer& /*layer*/) {}
};

// A tile with a sprite. The collision shape is built from cells whose sprite is set,
// so a tile whose sprite is cleared stops blocking.
class SpriteTile : public TileType {
 public:
  enum class ColliderKind { None, Grid };

  const std::string& spritePath() const override { return sprite; }
  bool blocks() const override { return colliderKind != ColliderKind::None && !sprite.empty(); }
  std::shared_ptr<TileType> Clone() const override { return std::make_shared<SpriteTile>(*this); }
  void StartUp(CellPos cell, TileLayer& layer) override;

  std::string sprite;  // asset path of the sprite
  ColliderKind colliderKind = ColliderKind::Grid;
};

}  // namespace engine

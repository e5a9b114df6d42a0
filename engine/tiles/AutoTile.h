#pragma once
// A tile that picks its sprite from its neighbours, so that ground drawn as one kind of
// cell gets its edges, outer and inner corners. The pieces come from a rule list in the
// tile asset; the first rule whose pattern matches the 3 x 3 neighbourhood wins:
//
//   {"kind": "AutoTile", "sprite": "Sprites/Ground#body", "blocks": true,
//    "rules": [{"when": ["?.?", "#x#", "?#?"], "sprite": "Sprites/Ground#top"}, ...]}
//
// In a pattern (top row first) "#" is an occupied cell of the same layer, "." an empty one
// and "?" either; the middle character stands for the tile itself and is not read.
// "sprite" is the piece when no rule matches. Every cell keeps a copy of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/tiles/TileType.h"

namespace engine {

// Neighbours as bits, in reading order around the cell: top-left, top, top-right,
// left, right, bottom-left, bottom, bottom-right.
using Neighbourhood = uint8_t;
Neighbourhood OccupiedNeighbours(const TileLayer& layer, CellPos cell);

class AutoTileRules {
 public:
  struct Rule {
    Neighbourhood care = 0;  // bits the pattern reads
    Neighbourhood want = 0;  // their values
    std::string sprite;
  };
  // Reads the "rules" list; throws DataError naming the rule at fault.
  static AutoTileRules Parse(const nlohmann::json& rules);
  // The first matching rule's sprite, else nullptr.
  const std::string* Pick(Neighbourhood occupied) const;
  const std::vector<Rule>& rules() const { return rules_; }

 private:
  std::vector<Rule> rules_;
};

class AutoTile : public SpriteTile {
 public:
  static constexpr const char* Kind = "AutoTile";

  const std::string& spritePath() const override { return piece_ ? *piece_ : sprite; }
  std::shared_ptr<TileType> Clone() const override { return std::make_shared<AutoTile>(*this); }
  void StartUp(CellPos cell, TileLayer& layer) override;
  void NeighbourChanged(CellPos cell, TileLayer& layer) override;

  std::shared_ptr<const AutoTileRules> rules = std::make_shared<AutoTileRules>();

  // Registers the "AutoTile" kind for tile assets.
  static void RegisterKind();

 private:
  // Returns whether the piece changed.
  bool Pick(CellPos cell, const TileLayer& layer);
  const std::string* piece_ = nullptr;  // into rules, shared by every copy
  bool ownCell_ = false;
};

}  // namespace engine

#pragma once
// Fills the tile layer on the same object from scene data: a character map, one
// text per row (top row first), and a legend that turns characters into tiles.
//
//   {"type": "Engine.Tiles.TilePainter", "fields": {
//     "bottomLeftCell": [0, 0],
//     "rows": ["#....#", "######"],
//     "legend": [{"symbol": "#", "sprite": "Sprites/tiles#ground", "blocks": true},
//                {"symbol": "%", "tile": "Tiles/Meadow/Crate"}]}}
// An entry gives a sprite, or a tile asset (engine/tiles/TileAssets.h) for tiles of
// other kinds. Characters without a legend entry (and spaces) leave the cell empty.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tiles/TileType.h"

namespace engine {

struct TileLegendEntry {
  std::string symbol;  // exactly one character
  std::string sprite;  // asset path of the tile's sprite
  bool blocks = true;  // part of the layer's collision shape
  AssetRef<TileType> tile;  // a tile asset instead of sprite and blocks
};

template <>
struct FieldCodec<TileLegendEntry> {
  static void Read(const nlohmann::json& v, TileLegendEntry& out, LoadContext& context);
};

class TilePainter : public Component {
 public:
  static constexpr const char* TypeName = "Engine.Tiles.TilePainter";
  static void Reflect(TypeBuilder& t);

  Vec2 bottomLeftCell{};  // cell of the first character of the last row
  std::vector<std::string> rows;
  std::vector<TileLegendEntry> legend;

 protected:
  void OnCreate() override;
};

}  // namespace engine

/*
 * Turns a character map from scene data into tiles on the layer of the same object. The codec
 * checks each legend entry while the scene data is read; OnCreate then makes one tile per symbol
 * and walks the rows, calling SetTile for each character it knows. OnCreate reads the first
 * character of each symbol unchecked and so relies on the codec's length check.
 */
#include "engine/tiles/TilePainter.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileType.h"

namespace engine {

void FieldCodec<TileLegendEntry>::Read(const nlohmann::json& v, TileLegendEntry& out, LoadContext& context) {
  if (!v.is_object()) detail::ThrowWrongType(v, "a legend entry {\"symbol\", \"sprite\", \"blocks\"} or {\"symbol\", \"tile\"}");
  // Filled apart from `out`, so an entry that fails a check leaves `out` as it was.
  TileLegendEntry entry;
  for (const auto& [key, value] : v.items()) {
    if (key == "symbol") {
      FieldCodec<std::string>::Read(value, entry.symbol, context);
    } else if (key == "sprite") {
      FieldCodec<std::string>::Read(value, entry.sprite, context);
    } else if (key == "blocks") {
      FieldCodec<bool>::Read(value, entry.blocks, context);
    } else if (key == "tile") {
      FieldCodec<AssetRef<TileType>>::Read(value, entry.tile, context);
    } else {
      throw DataError("unknown legend key \"" + key + "\"");
    }
  }
  // The size counts bytes, as the map is read byte by byte: a character that takes two bytes in
  // UTF-8 is refused.
  if (entry.symbol.size() != 1) throw DataError("a legend symbol must be exactly one character");
  if (entry.tile && !entry.sprite.empty()) throw DataError("a legend entry gives a sprite or a tile, not both");
  out = std::move(entry);
}

void TilePainter::Reflect(TypeBuilder& t) {
  t.Field("bottomLeftCell", &TilePainter::bottomLeftCell)
      .Field("rows", &TilePainter::rows)
      .Field("legend", &TilePainter::legend);
}

void TilePainter::OnCreate() {
  auto* layer = GetComponent<TileLayer>();
  if (!layer) {
    Log::Error("TilePainter on \"" + gameObject().name() + "\" has no tile layer to paint.");
    return;
  }
  // One shared tile type per symbol; types with per-cell state clone themselves on StartUp.
  std::unordered_map<char, std::shared_ptr<TileType>> tiles;
  // When two entries share a symbol, the later one wins.
  for (const TileLegendEntry& entry : legend) {
    if (entry.tile) {
      tiles[entry.symbol[0]] = entry.tile.asset;
      continue;
    }
    auto tile = std::make_shared<SpriteTile>();
    tile->sprite = entry.sprite;
    tile->colliderKind = entry.blocks ? SpriteTile::ColliderKind::Grid : SpriteTile::ColliderKind::None;
    tiles[entry.symbol[0]] = std::move(tile);
  }
  const int left = static_cast<int>(bottomLeftCell.x);
  const int bottom = static_cast<int>(bottomLeftCell.y);
  const int height = static_cast<int>(rows.size());
  for (int row = 0; row < height; ++row) {
    const std::string& text = rows[row];
    for (size_t column = 0; column < text.size(); ++column) {
      auto found = tiles.find(text[column]);
      if (found == tiles.end()) continue;
      // Row 0 is the top text but y grows upwards, so rows are flipped: with bottom 0 and two
      // rows, row 0 lands on y = 1 and row 1 on y = 0. SetTile rather than PutTile, so that each
      // tile gets its StartUp and its neighbours hear of it.
      layer->SetTile({left + static_cast<int>(column), bottom + height - 1 - row, 0}, found->second);
    }
  }
}

}  // namespace engine

/*
 * Picks a tile's sprite by testing which of its eight neighbour cells hold a tile against an
 * ordered rule list. Parse turns each pattern into two bit masks, and these are compared with the
 * bits from OccupiedNeighbours. A shared tile first puts a copy of itself into the cell; from then
 * on NeighbourChanged picks again and refreshes the cell only when the piece differs.
 */
#include "engine/tiles/AutoTile.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/tiles/TileAssets.h"
#include "engine/tiles/TileLayer.h"

namespace engine {
namespace {

// Offsets of the neighbourhood's bits (y upwards, so the top row is +1).
constexpr std::array<std::array<int, 2>, 8> kOffsets{{{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

}  // namespace

Neighbourhood OccupiedNeighbours(const TileLayer& layer, CellPos cell) {
  Neighbourhood bits = 0;
  for (size_t i = 0; i < kOffsets.size(); ++i)
    if (layer.HasTile({cell.x + kOffsets[i][0], cell.y + kOffsets[i][1], 0})) bits |= Neighbourhood(1u << i);
  return bits;
}

AutoTileRules AutoTileRules::Parse(const nlohmann::json& rules) {
  if (!rules.is_array()) throw DataError("\"rules\" must be a list of {\"when\", \"sprite\"}");
  AutoTileRules out;
  for (size_t index = 0; index < rules.size(); ++index) {
    const nlohmann::json& entry = rules[index];
    const std::string where = "rule " + std::to_string(index + 1);
    if (!entry.is_object() || !entry.contains("when") || !entry.contains("sprite") || !entry["sprite"].is_string())
      throw DataError(where + ": a rule is {\"when\": [three rows], \"sprite\": \"...\"}");
    const nlohmann::json& when = entry["when"];
    if (!when.is_array() || when.size() != 3) throw DataError(where + ": \"when\" must be three rows");
    Rule rule;
    rule.sprite = entry["sprite"].get<std::string>();
    if (rule.sprite.empty()) throw DataError(where + ": the sprite is empty");
    // Counts neighbours only, skipping the centre, so bits follow the order of kOffsets. The rows
    // "?.?", "#x#", "?#?" give care 90 (bits 1, 3, 4, 6) and want 88 (bit 1, the cell above, must
    // be empty).
    int bit = 0;
    for (size_t row = 0; row < 3; ++row) {
      if (!when[row].is_string() || when[row].get<std::string>().size() != 3)
        throw DataError(where + ": every row of \"when\" has three characters");
      const std::string text = when[row].get<std::string>();
      for (size_t column = 0; column < 3; ++column) {
        if (row == 1 && column == 1) continue;
        const Neighbourhood mask = Neighbourhood(1u << bit++);
        switch (text[column]) {
          case '#': rule.care |= mask; rule.want |= mask; break;
          case '.': rule.care |= mask; break;
          case '?': break;
          default: throw DataError(where + ": \"" + text + "\" may hold only #, . and ?");
        }
      }
    }
    out.rules_.push_back(std::move(rule));
  }
  return out;
}

const std::string* AutoTileRules::Pick(Neighbourhood occupied) const {
  // Bits outside care are masked off first: with care 90, occupied 120 becomes 88, so a tile at
  // bottom-left makes no difference. A pattern of only "?" has care 0 and matches everything,
  // hiding the rules after it.
  for (const Rule& rule : rules_)
    if ((occupied & rule.care) == rule.want) return &rule.sprite;
  return nullptr;
}

bool AutoTile::Pick(CellPos cell, const TileLayer& layer) {
  const std::string* before = piece_;
  piece_ = rules->Pick(OccupiedNeighbours(layer, cell));
  // Compares addresses, not text: moving between two rules with the same sprite counts as a
  // change.
  return piece_ != before;
}

void AutoTile::StartUp(CellPos cell, TileLayer& layer) {
  if (!ownCell_) {
    // The painter shares one tile among its cells: the piece belongs to the cell.
    auto copy = std::make_shared<AutoTile>(*this);
    // Set before PutTile, so a StartUp on the copy takes the path below instead of copying again.
    // The copy shares rules, which keeps the string behind piece_ alive.
    copy->ownCell_ = true;
    copy->Pick(cell, layer);
    layer.PutTile(cell, std::move(copy));
    return;
  }
  Pick(cell, layer);
}

void AutoTile::NeighbourChanged(CellPos cell, TileLayer& layer) {
  if (Pick(cell, layer)) layer.RefreshTile(cell);
}

void AutoTile::RegisterKind() {
  RegisterTileKind(Kind, [](const nlohmann::json& asset) {
    auto tile = std::make_shared<AutoTile>();
    ReadSpriteTileFields(asset, *tile);
    tile->rules = std::make_shared<AutoTileRules>(AutoTileRules::Parse(asset.value("rules", nlohmann::json::array())));
    return tile;
  });
}

}  // namespace engine

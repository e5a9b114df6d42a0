// The themes' terrain tiles as make_world.py writes them: for every one of the 256
// neighbourhoods a cell can have, exactly one rule matches, it names a piece the theme's
// atlas holds, and the piece is the one for that neighbourhood (its open sides, and inner
// corners where both sides beside a corner are closed).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/tiles/AutoTile.h"

namespace {

const std::filesystem::path kAssets = AW_ASSET_DIR;

nlohmann::json Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("missing " + path.string());
  return nlohmann::json::parse(in);
}

// The piece's name for a neighbourhood (bits in engine::OccupiedNeighbours' order).
std::string ExpectedPiece(const std::string& terrain, engine::Neighbourhood n) {
  auto occupied = [&](int bit) { return (n >> bit & 1) != 0; };
  constexpr int kTopLeft = 0, kTop = 1, kTopRight = 2, kLeft = 3, kRight = 4, kBottomLeft = 5, kBottom = 6,
                kBottomRight = 7;
  std::string open;
  if (!occupied(kTop)) open += 'n';
  if (!occupied(kRight)) open += 'e';
  if (!occupied(kBottom)) open += 's';
  if (!occupied(kLeft)) open += 'w';
  std::string inner;
  const struct {
    const char* name;
    int a, b, corner;
  } corners[] = {{"ne", kTop, kRight, kTopRight}, {"nw", kTop, kLeft, kTopLeft},
                 {"se", kBottom, kRight, kBottomRight}, {"sw", kBottom, kLeft, kBottomLeft}};
  for (const auto& c : corners)
    if (occupied(c.a) && occupied(c.b) && !occupied(c.corner)) inner += c.name;
  return terrain + "_" + (open.empty() ? "x" : open) + (inner.empty() ? "" : "_" + inner);
}

}  // namespace

TEST(ThemeTiles, EveryNeighbourhoodPicksExactlyOneExistingPieceThatFitsIt) {
  const nlohmann::json palettes = Read(kAssets / "Sprites" / "Palettes.json");
  for (const auto& [theme, colours] : palettes.at("themes").items()) {
    std::string name = theme;
    name[0] = static_cast<char>(std::toupper(name[0]));
    const nlohmann::json atlas = Read(kAssets / "Sprites" / (name + ".json")).at("sprites");
    for (const std::string terrain : {"Ground", "Rock", "Platform"}) {
      SCOPED_TRACE(name + "/" + terrain);
      const nlohmann::json asset = Read(kAssets / "Tiles" / name / (terrain + ".json"));
      EXPECT_EQ(asset.at("kind"), "AutoTile");
      const engine::AutoTileRules rules = engine::AutoTileRules::Parse(asset.at("rules"));
      std::string lower = terrain;
      lower[0] = static_cast<char>(std::tolower(lower[0]));
      for (int n = 0; n < 256; ++n) {
        int matches = 0;
        for (const auto& rule : rules.rules()) matches += (n & rule.care) == rule.want;
        ASSERT_EQ(matches, 1) << "neighbourhood " << n;
        const std::string sprite = *rules.Pick(static_cast<engine::Neighbourhood>(n));
        const std::string prefix = "Sprites/" + name + "#";
        ASSERT_EQ(sprite.rfind(prefix, 0), 0u) << sprite;
        EXPECT_TRUE(atlas.contains(sprite.substr(prefix.size()))) << sprite;
        EXPECT_EQ(sprite.substr(prefix.size()), ExpectedPiece(lower, static_cast<engine::Neighbourhood>(n)))
            << "neighbourhood " << n;
      }
    }
  }
}

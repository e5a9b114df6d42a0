// The shot colours of assets/Sprites/ThreatColours.json (the ones the effects script
// paints with) against every background a shot crosses in a level (each theme's sky
// gradient and backdrop layers, assets/Sprites/Palettes.json): a threat reads against each
// by its colour or its dark outline, never shares a coloured background's hue, and never
// looks like the player's own warm shots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Colour.h"

namespace {

using aw_test::Rgb;

nlohmann::json ReadSprites(const char* name) {
  std::ifstream in(std::filesystem::path(AW_ASSET_DIR) / "Sprites" / name);
  if (!in) throw std::runtime_error(std::string("no Sprites/") + name);
  return nlohmann::json::parse(in);
}

struct Background {
  std::string where;
  Rgb colour;
};

// Every sky and backdrop colour of the themes the levels use.
std::vector<Background> LevelBackgrounds() {
  const nlohmann::json palettes = ReadSprites("Palettes.json");
  std::set<std::string> used;
  for (const auto& [level, theme] : palettes.at("levels").items()) used.insert(theme.get<std::string>());
  std::vector<Background> out;
  for (const std::string& theme : used)
    for (const char* layer : {"sky", "far", "middle", "near"})
      for (const auto& colour : palettes.at("themes").at(theme).at(layer))
        out.push_back({theme + " " + layer, aw_test::ParseHexColour(colour.get<std::string>())});
  return out;
}

}  // namespace

TEST(ThreatColours, EveryEnemyShotStandsOutFromEveryBackgroundAndFromThePlayersShots) {
  const nlohmann::json colours = ReadSprites("ThreatColours.json");
  const Rgb outline = aw_test::ParseHexColour(colours.at("outline"));
  const Rgb playerShot = aw_test::ParseHexColour(colours.at("playerShots").at("body"));
  const double playerHue = aw_test::Hue(playerShot);
  EXPECT_TRUE(playerHue >= 15 && playerHue <= 60) << "the player's shots are warm: " << playerHue;
  EXPECT_LT(aw_test::Luminance(outline), 0.02) << "the outline is dark";

  const std::vector<Background> backgrounds = LevelBackgrounds();
  ASSERT_GE(backgrounds.size(), 3u * 4u * 2u) << "three themes, four layers, two colours each";
  ASSERT_FALSE(colours.at("threats").empty());
  for (const auto& [name, threat] : colours["threats"].items()) {
    SCOPED_TRACE(name);
    const Rgb body = aw_test::ParseHexColour(threat.at("body")), core = aw_test::ParseHexColour(threat.at("core"));
    EXPECT_GE(aw_test::Contrast(body, outline), 3.0) << "the outline rings the shot";
    EXPECT_GE(aw_test::Contrast(core, outline), 3.0);
    EXPECT_GE(aw_test::HueDistance(body, playerShot), 60.0) << "friend and foe differ";
    for (const Background& background : backgrounds) {
      SCOPED_TRACE(background.where);
      EXPECT_GE(std::max(aw_test::Contrast(body, background.colour), aw_test::Contrast(outline, background.colour)),
                3.0);
      if (aw_test::Saturation(background.colour) >= 0.25) {
        EXPECT_GE(aw_test::HueDistance(body, background.colour), 30.0);
      }
    }
  }
}

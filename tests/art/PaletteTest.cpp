// The theme palettes (assets/Sprites/Palettes.json) against the art direction's colour
// rules: every level has a theme, the background stays back (less saturated and less
// contrasting than the play layer), and no background colour lies in the hue family of
// the player or of a shot, so that neither hides against it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Colour.h"

namespace {

using aw_test::Contrast;
using aw_test::Hue;
using aw_test::Rgb;
using aw_test::Saturation;

struct Theme {
  std::string name;
  nlohmann::json colours;
  std::vector<Rgb> Get(const std::string& key) const {
    std::vector<Rgb> out;
    for (const auto& c : colours.at(key)) out.push_back(aw_test::ParseHexColour(c.get<std::string>()));
    return out;
  }
  // The least a colour stands out from any part of the sky gradient.
  double ContrastWithSky(Rgb c) const {
    double least = 1e9;
    for (Rgb s : Get("sky")) least = std::min(least, Contrast(c, s));
    return least;
  }
};

const char* const kBackground[] = {"far", "middle", "near"};
const char* const kPlay[] = {"groundTop", "groundBody", "platformTop", "platform"};

// Hue families (degrees) a background must keep out of: the player's suit, and each shot's
// colour (assets/Sprites/ThreatColours.json) give or take kShotHueSpread. Greys (saturation
// below 0.3) have none.
struct Family {
  std::string what;
  double from, to;
};
constexpr double kShotHueSpread = 25;

std::vector<Family> HueFamilies() {
  std::ifstream in(std::filesystem::path(AW_ASSET_DIR) / "Sprites" / "ThreatColours.json");
  const nlohmann::json shots = nlohmann::json::parse(in);
  std::vector<Family> families{{"the player's suit", 203, 233}};
  auto add = [&](const std::string& what, const nlohmann::json& colour) {
    const double hue = Hue(aw_test::ParseHexColour(colour.at("body").get<std::string>()));
    families.push_back({what, hue - kShotHueSpread, hue + kShotHueSpread});
  };
  add("the player's shots", shots.at("playerShots"));
  for (const auto& [name, colour] : shots.at("threats").items()) add("the enemies' " + name, colour);
  return families;
}

constexpr double kHueless = 0.3;

// A family's range may reach past 0 or 360.
bool InFamily(double hue, const Family& f) {
  for (double shifted : {hue - 360, hue, hue + 360})
    if (shifted >= f.from && shifted <= f.to) return true;
  return false;
}

class Palettes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::filesystem::path(AW_ASSET_DIR) / "Sprites" / "Palettes.json");
    ASSERT_TRUE(in) << "no Sprites/Palettes.json";
    root = nlohmann::json::parse(in);
    for (const auto& [name, colours] : root.at("themes").items()) themes.push_back({name, colours});
  }
  nlohmann::json root;
  std::vector<Theme> themes;
};

}  // namespace

TEST_F(Palettes, EveryLevelAndTheTutorialHaveAThemeAndTheCampaignUsesAtLeastThree) {
  std::set<std::string> used;
  for (const std::string level : {"1", "2", "3", "4", "5", "6", "7", "8", "Tutorial"}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(root.at("levels").contains(level));
    const std::string theme = root["levels"][level].get<std::string>();
    EXPECT_TRUE(root["themes"].contains(theme)) << theme;
    if (level != "Tutorial") used.insert(theme);
  }
  EXPECT_GE(used.size(), 3u);
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.name);
    for (const char* key : {"sky", "far", "middle", "near", "groundTop", "groundBody", "rock", "platformTop",
                            "platform", "decorations"})
      EXPECT_NO_THROW(EXPECT_GE(theme.Get(key).size(), 2u) << key);
  }
}

TEST_F(Palettes, TheBackgroundIsLessSaturatedAndLessContrastingThanThePlayLayer) {
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.name);
    double playSaturation = 0;
    int playColours = 0;
    for (const char* key : kPlay)
      for (Rgb c : theme.Get(key)) playSaturation += Saturation(c), ++playColours;
    playSaturation /= playColours;
    // The ground's body and the platforms read as solid against the sky: the background never stands out more.
    double solid = 1e9;
    for (const char* key : {"groundBody", "platform"}) {
      double most = 0;
      for (Rgb c : theme.Get(key)) most = std::max(most, theme.ContrastWithSky(c));
      solid = std::min(solid, most);
    }
    for (const char* key : kBackground)
      for (Rgb c : theme.Get(key)) {
        SCOPED_TRACE(key);
        EXPECT_LT(Saturation(c), playSaturation);
        EXPECT_LT(theme.ContrastWithSky(c), solid);
      }
  }
}

TEST_F(Palettes, NoBackgroundColourIsInThePlayersOrTheShotsHueFamily) {
  const std::vector<Family> families = HueFamilies();
  ASSERT_GE(families.size(), 3u);
  for (const Theme& theme : themes) {
    for (const char* key : {"sky", "far", "middle", "near"})
      for (Rgb c : theme.Get(key)) {
        if (Saturation(c) < kHueless) continue;
        const double hue = Hue(c);
        for (const Family& f : families)
          EXPECT_FALSE(InFamily(hue, f))
              << theme.name << " " << key << ": hue " << hue << " is that of " << f.what;
      }
  }
}

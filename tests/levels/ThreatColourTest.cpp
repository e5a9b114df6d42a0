// The shot colours of assets/Sprites/ThreatColours.json (the ones the effects script
// paints with) against the sky of every level: a threat reads against each sky by its
// colour or its dark outline, never shares the sky's hue, and never looks like the
// player's own warm shots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LevelFiles.h"

namespace {

// Each channel runs from 0 to 1.
struct Rgb {
  double r, g, b;
};

// Expects "#rrggbb": the character at 0 is skipped and the pairs start at 1, 3 and 5. "#ff8000"
// gives 1, about 0.502 and 0.
Rgb FromHex(const std::string& text) {
  auto part = [&](int at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
  return {part(1), part(3), part(5)};
}

// WCAG 2.1 relative luminance and contrast ratio.
double Luminance(Rgb c) {
  auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The order of the arguments does not matter. Equal colours give 1, and black against white gives
// 1.05 / 0.05 = 21.
double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// 0 for any grey, 1 when a channel is zero beside a brighter one; black is caught first to avoid
// dividing by zero.
double Saturation(Rgb c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi == 0 ? 0 : (hi - lo) / hi;
}

// Degrees from 0 up to 360. Red 1, green 0, blue 0.5 gives -0.5, then -30, then 330. A grey has no
// hue and returns 0, the same as red, so check the saturation where greys can occur.
double Hue(Rgb c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  if (d == 0) return 0;
  double h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// Goes the short way round the circle: hues 350 and 10 are 20 apart, not 340.
double HueDistance(Rgb a, Rgb b) {
  const double d = std::fabs(Hue(a) - Hue(b));
  return std::min(d, 360 - d);
}

// Depth first, with a node's own key before its children's. The result points into the given
// document, which must outlive it; nullptr means the key is nowhere.
const nlohmann::json* FindKey(const nlohmann::json& node, const std::string& key) {
  if (node.is_object()) {
    if (auto it = node.find(key); it != node.end()) return &*it;
    for (const auto& [name, child] : node.items())
      if (const nlohmann::json* found = FindKey(child, key)) return found;
  }
  if (node.is_array())
    for (const auto& child : node)
      if (const nlohmann::json* found = FindKey(child, key)) return found;
  return nullptr;
}

struct Sky {
  std::string scene;
  Rgb colour;
};

std::vector<Sky> LevelSkies() {
  std::vector<Sky> skies;
  for (const std::string& scene : aw_test::ListedScenes()) {
    if (!aw_test::MapOf(scene)) continue;  // menus have no sky
    const nlohmann::json file = aw_test::SceneFile(scene);
    if (const nlohmann::json* sky = FindKey(file, "backgroundColor"))
      skies.push_back({scene, FromHex(sky->get<std::string>())});
  }
  return skies;
}

}  // namespace

TEST(ThreatColours, EveryEnemyShotStandsOutFromEverySkyAndFromThePlayersShots) {
  const nlohmann::json colours =
      nlohmann::json::parse(aw_test::ReadText(aw_test::kAssets / "Sprites" / "ThreatColours.json"));
  const Rgb outline = FromHex(colours["outline"]);
  const Rgb playerShot = FromHex(colours["playerShots"]["body"]);
  const double playerHue = Hue(playerShot);
  EXPECT_TRUE(playerHue >= 15 && playerHue <= 60) << "the player's shots are warm: " << playerHue;
  EXPECT_LT(Luminance(outline), 0.02) << "the outline is dark";

  const std::vector<Sky> skies = LevelSkies();
  // A level without a background colour is left out of the list, so the count catches it.
  ASSERT_GE(skies.size(), 8u);
  ASSERT_FALSE(colours["threats"].empty());
  for (const auto& [name, threat] : colours["threats"].items()) {
    SCOPED_TRACE(name);
    const Rgb body = FromHex(threat["body"]), core = FromHex(threat["core"]);
    EXPECT_GE(Contrast(body, outline), 3.0) << "the outline rings the shot";
    EXPECT_GE(Contrast(core, outline), 3.0);
    EXPECT_GE(HueDistance(body, playerShot), 60.0) << "friend and foe differ";
    for (const Sky& sky : skies) {
      SCOPED_TRACE("level " + sky.scene);
      // One of the two is enough: a body close to the sky's brightness passes if its outline
      // contrasts.
      EXPECT_GE(std::max(Contrast(body, sky.colour), Contrast(outline, sky.colour)), 3.0);
      // On a nearly grey sky the hue says little, so only the contrast counts there.
      if (Saturation(sky.colour) >= 0.25) {
        EXPECT_GE(HueDistance(body, sky.colour), 30.0);
      }
    }
  }
}

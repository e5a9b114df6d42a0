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

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};

Rgb Parse(const std::string& text) {
  if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw std::invalid_argument("not a #rrggbb colour: " + text);
  auto part = [&](int at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
  return {part(1), part(3), part(5)};
}

double Saturation(Rgb c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi == 0 ? 0 : (hi - lo) / hi;
}

double Hue(Rgb c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  if (d == 0) return 0;
  double h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// WCAG 2.1 relative luminance and contrast ratio.
double Luminance(Rgb c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Theme {
  std::string name;
  nlohmann::json colours;
  std::vector<Rgb> Get(const std::string& key) const {
    std::vector<Rgb> out;
    for (const auto& c : colours.at(key)) out.push_back(Parse(c.get<std::string>()));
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

// Hue families (degrees) a background must keep out of: the player's suit, the player's warm
// shots, and the enemies' magenta and toxic green shots. Greys (saturation below 0.3) have none.
struct Family {
  const char* what;
  double from, to;
};
constexpr Family kFamilies[] = {
    {"the player's suit", 203, 233}, {"the player's shots", 20, 65}, {"the enemies' magenta shots", 285, 335},
    {"the enemies' toxic green shots", 75, 140}};
constexpr double kHueless = 0.3;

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
  for (const Theme& theme : themes) {
    for (const char* key : {"sky", "far", "middle", "near"})
      for (Rgb c : theme.Get(key)) {
        if (Saturation(c) < kHueless) continue;
        const double hue = Hue(c);
        for (const Family& f : kFamilies)
          EXPECT_FALSE(hue >= f.from && hue <= f.to)
              << theme.name << " " << key << ": hue " << hue << " is that of " << f.what;
      }
  }
}

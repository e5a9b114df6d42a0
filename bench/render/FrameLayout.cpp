#include "bench/render/FrameLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace bench {
namespace {
// The squares a burst shows `frames` frames after it began: it draws its directions from
// a generator of its own (angle, then speed, per particle) and moves them by one step
// per frame.
DebrisSquares SquaresOf(const DebrisBurst& b) {
  engine::Random::Generator random(b.seed);
  const auto in = [&random](float min, float max) { return random.Range(min, max); };
  struct Particle {
    engine::Vec2 position, velocity;
  };
  std::vector<Particle> particles;
  for (int i = 0; i < b.count; ++i) {
    const float angle = in(0.0f, 360.0f);
    const float speed = in(b.minSpeed, b.maxSpeed);
    particles.push_back({b.at, engine::Rotate({speed, 0}, angle)});
  }
  float age = 0;
  for (int f = 0; f < b.frames; ++f) {
    age += kFrameSeconds;
    for (Particle& p : particles) {
      p.velocity.y -= b.gravity * kFrameSeconds;
      p.position += p.velocity * kFrameSeconds;
    }
  }
  const float scaled = std::clamp(age / b.lifetimeSeconds, 0.0f, 1.0f) * (b.gradient.size() - 1);
  const size_t key = std::min(static_cast<size_t>(scaled), b.gradient.size() - 2);
  const engine::Color g = engine::Color::Lerp(b.gradient[key], b.gradient[key + 1], scaled - key);
  DebrisSquares out{{b.startColor.r * g.r, b.startColor.g * g.g, b.startColor.b * g.b, b.startColor.a * g.a}, {}};
  const float edge = b.size * kAtlasPixelsPerUnit;
  for (const Particle& p : particles) {
    const float x = p.position.x * kAtlasPixelsPerUnit + kCanvasWidth * 0.5f - edge / 2;
    const float y = kCanvasHeight * 0.5f - p.position.y * kAtlasPixelsPerUnit - edge / 2;
    const int side = static_cast<int>(std::lround(edge));
    out.squares.push_back({"", static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), side, side});
  }
  return out;
}
}  // namespace

FrameLayout MakeFrameLayout() {
  FrameLayout layout;
  // The meadow's backdrop as a level shows it (the pictures are drawn 1:1): the sky
  // pivots at its middle, the layers at their bottom middle.
  std::ifstream in(AW_ASSET_DIR "/Sprites/MeadowBackdrop.json");
  const nlohmann::json atlas = nlohmann::json::parse(in).at("sprites");
  struct Layer {
    const char* name;
    float factor, anchorY;
  };
  constexpr Layer kLayers[] = {{"sky", 0, 0}, {"far", 0.2f, -1.5f}, {"middle", 0.5f, -2.5f}, {"near", 0.8f, -3.5f}};
  for (const Layer& l : kLayers) {
    layout.backdrop.push_back({l.name, l.factor, 0, l.anchorY});
    const auto& entry = atlas.at(l.name);
    const int w = entry.at("rect")[2].get<int>(), h = entry.at("rect")[3].get<int>();
    const float pivotY = entry.at("pivot")[1].get<float>();
    // With the camera at the origin every layer's copies start at its pivot, one width apart.
    const int top = kCanvasHeight / 2 - static_cast<int>(l.anchorY * kAtlasPixelsPerUnit) - static_cast<int>((1 - pivotY) * h);
    int left = kCanvasWidth / 2 - w / 2;
    while (left > 0) left -= w;
    for (; left < kCanvasWidth; left += w) layout.backdropQuads.push_back({l.name, left, top, w, h});
  }

  constexpr int kTile = 32, kColumns = 40, kFirstRow = 8, kRows = 23;  // 600 tiles; the last row hangs off the bottom
  for (int row = kFirstRow; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      layout.sprites.push_back({(row + column) % 5 == 0 ? "rock" : "ground", column * kTile, row * kTile, false, true});

  constexpr std::array<const char*, 8> kBlended{"hero_0", "hero_1", "hero_2", "hero_3", "alien_0", "alien_1", "coin_0", "coin_2"};
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> x(0, kCanvasWidth - 48), y(0, kCanvasHeight - 48);
  for (int i = 0; i < 580; ++i)
    layout.sprites.push_back({kBlended[i % kBlended.size()], x(rng), y(rng), i % 4 == 0, false, i % 70 == 0 ? 0.75f : 0});

  // A busy moment: two creatures' debris and a bomb's, at different ages (the oldest
  // already fading), with the prefabs' speeds, sizes and gravity.
  const std::vector<engine::Color> fade{engine::Color::White(), engine::Color::White(), {1, 1, 1, 0}};
  layout.debris = {
      {1, {-9, 3}, 24, 4, 2.5f, 6, 0.2f, 9, 0.45f, {0.431f, 0.824f, 0.314f, 1}, fade},
      {2, {6, -2}, 32, 7, 2.5f, 6, 0.2f, 9, 0.45f, {0.85f, 0.3f, 0.6f, 1}, fade},
      {3, {14, 5}, 40, 10, 3, 7, 0.22f, 9, 0.45f, {1, 0.588f, 0.196f, 1}, fade},
  };
  for (const DebrisBurst& b : layout.debris) layout.debrisSquares.push_back(SquaresOf(b));

  constexpr std::array<const char*, 5> kTexts{"Punkte: ", "Größe ", "Übermäßig schön ", "Grüße aus Köln ", "Höhe "};
  for (int i = 0; i < 50; ++i)
    layout.texts.push_back({kTexts[i % kTexts.size()] + std::to_string(1000 + 37 * i), (i % 5) * 256, 20 + (i / 5) * 70});

  // The hurt edge's bands, as it lays them along the canvas's edges.
  const float band = kCanvasHeight * layout.hurtEdge.bandFraction;
  const int across = static_cast<int>(std::lround(band)), inner = static_cast<int>(std::lround(kCanvasHeight - band));
  const int innerX = static_cast<int>(std::lround(kCanvasWidth - band));
  layout.hurtEdge.bands = {{"hurt_edge_top", 0, 0, kCanvasWidth, across},
                           {"hurt_edge_bottom", 0, inner, kCanvasWidth, across},
                           {"hurt_edge_left", 0, 0, across, kCanvasHeight},
                           {"hurt_edge_right", innerX, 0, across, kCanvasHeight}};
  return layout;
}

}  // namespace bench

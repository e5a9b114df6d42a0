#include "bench/render/FrameLayout.h"

#include <array>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

namespace bench {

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
  for (int i = 0; i < 580; ++i) layout.sprites.push_back({kBlended[i % kBlended.size()], x(rng), y(rng), i % 4 == 0, false});

  constexpr std::array<const char*, 5> kTexts{"Punkte: ", "Größe ", "Übermäßig schön ", "Grüße aus Köln ", "Höhe "};
  for (int i = 0; i < 50; ++i)
    layout.texts.push_back({kTexts[i % kTexts.size()] + std::to_string(1000 + 37 * i), (i % 5) * 256, 20 + (i / 5) * 70});
  return layout;
}

}  // namespace bench

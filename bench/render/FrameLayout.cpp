#include "bench/render/FrameLayout.h"

#include <array>
#include <random>

namespace bench {

FrameLayout MakeFrameLayout() {
  FrameLayout layout;
  constexpr int kTile = 32, kColumns = 40, kRows = 23;  // 920 tiles; the last row hangs off the bottom
  for (int row = 0; row < kRows; ++row)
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

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

TEST(Random, IntegersAreHalfOpenAndFloatsClosed) {
  engine::Random::Seed(1);
  std::set<int> seen;
  float low = 1, high = 0;
  for (int i = 0; i < 200000; ++i) {
    seen.insert(engine::Random::Range(3, 6));
    const float f = engine::Random::Range(0.0f, 1.0f);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 1.0f);
  EXPECT_GT(high, 0.999f);
  EXPECT_EQ(engine::Random::Range(4, 4), 4) << "an empty range gives its start";
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 20; ++i) values.push_back(engine::Random::Range(0, 1000));
    return values;
  };
  engine::Random::Seed(42);
  const auto first = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(draw(), first);
}

/*
 * Checks the random generator's promises: integer ranges exclude their end, float ranges stay
 * within both bounds, and a seed fixes the draws that follow. The generator is static state shared
 * by these tests, so a test that expects exact values seeds it first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

TEST(Random, IntegersAreHalfOpenAndFloatsClosed) {
  engine::Random::Seed(1);
  std::set<int> seen;
  // Each bound starts at the opposite end of the range, so the first draw moves both.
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

// Reference draws from an independent implementation of the 64-bit Mersenne Twister and
// the unbiased multiply-and-reject bound: any standard library must give these, so a run
// replays the same everywhere.
TEST(Random, DrawsMatchTheReferenceSequenceOnEveryLibrary) {
  engine::Random::Seed(1);
  std::vector<int> ints, small;
  for (int i = 0; i < 8; ++i) ints.push_back(engine::Random::Range(0, 1000));
  for (int i = 0; i < 8; ++i) small.push_back(engine::Random::Range(-5, 6));
  EXPECT_EQ(ints, (std::vector<int>{133, 136, 451, 21, 350, 911, 470, 74}));
  EXPECT_EQ(small, (std::vector<int>{1, 1, -5, 1, 3, -3, -1, -3}));
  // The floats continue the stream after the sixteen integer draws; adding, dropping or reordering
  // a call above changes them.
  const float floats[] = {0.29186463356018066f, 0.8032363653182983f, 0.4745938181877136f, 0.26993948221206665f};
  for (float expected : floats) EXPECT_FLOAT_EQ(engine::Random::Range(0.0f, 1.0f), expected);
}

TEST(Random, TheWidestIntegerRangeStaysInside) {
  engine::Random::Seed(7);
  for (int i = 0; i < 1000; ++i) {
    // The width is 2^32 - 1, more than an int holds, so computing it as a signed difference would
    // overflow.
    const int v = engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(v, std::numeric_limits<int>::max());
  }
}

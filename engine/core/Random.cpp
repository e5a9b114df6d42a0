#include "engine/core/Random.h"

#include <random>

namespace engine::Random {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator{0x5eed5eedULL};
  return generator;
}

}  // namespace

void Seed(uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 random bits over [0, 2^24] inclusive give an exactly closed range.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  const float t = static_cast<float>(d(Generator())) / static_cast<float>(1u << 24);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Value() { return Range(0.0f, 1.0f); }

}  // namespace engine::Random

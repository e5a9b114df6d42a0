#include "engine/core/Random.h"

#include <random>

namespace engine::Random {
namespace {

// The standard fixes mt19937_64's output but not its distributions' algorithms, so the
// draws below are our own: the same seed gives the same run with every standard library.
std::mt19937_64& Generator() {
  static std::mt19937_64 generator{0x5eed5eedULL};
  return generator;
}

// Uniform over [0, span) without modulo bias (Lemire's multiply-and-reject), span >= 1.
uint64_t Below(uint64_t span) {
  unsigned __int128 product = static_cast<unsigned __int128>(Generator()()) * span;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < span) {
    const uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(Generator()()) * span;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

}  // namespace

void Seed(uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 2^24 + 1 equally likely steps give an exactly closed range.
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Value() { return Range(0.0f, 1.0f); }

uint64_t StateFingerprint() {
  std::mt19937_64 copy = Generator();
  return copy();
}

}  // namespace engine::Random

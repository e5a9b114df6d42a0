#include "engine/core/Random.h"

namespace engine::Random {
namespace {

Generator& Shared() {
  static Generator generator;
  return generator;
}

}  // namespace

// The standard fixes mt19937_64's output but not its distributions' algorithms, so the
// draws below are our own: the same seed gives the same run with every standard library.

// Uniform over [0, span) without modulo bias (Lemire's multiply-and-reject), span >= 1.
uint64_t Generator::Below(uint64_t span) {
  unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * span;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < span) {
    const uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(engine_()) * span;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

int Generator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float Generator::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 2^24 + 1 equally likely steps give an exactly closed range.
  constexpr uint64_t kSteps = uint64_t{1} << 24;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

uint64_t Generator::Fingerprint() const {
  std::mt19937_64 copy = engine_;
  return copy();
}

void Seed(uint64_t seed) { Shared().Seed(seed); }
int Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
float Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
float Value() { return Range(0.0f, 1.0f); }
uint64_t StateFingerprint() { return Shared().Fingerprint(); }

}  // namespace engine::Random

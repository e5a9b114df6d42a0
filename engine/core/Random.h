#pragma once
// The one shared random generator. Seed it for repeatable runs.
// A Generator is a stream of its own with the same draws, for what must not move
// the shared stream (a sound's pitch: playing it or not leaves the run unchanged).

#include <cstdint>
#include <random>

namespace engine::Random {

class Generator {
 public:
  explicit Generator(uint64_t seed = 0x5eed5eedULL) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform over the half-open range [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform over the closed range [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Tells generator positions apart without moving the generator.
  uint64_t Fingerprint() const;

 private:
  uint64_t Below(uint64_t span);
  std::mt19937_64 engine_;
};

void Seed(uint64_t seed);
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
// Uniform in [0, 1].
float Value();
// Tells generator positions apart without moving the generator (replay checksums).
uint64_t StateFingerprint();

}  // namespace engine::Random

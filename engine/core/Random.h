#pragma once
// The one shared random generator. Seed it for repeatable runs.

#include <cstdint>

namespace engine::Random {

void Seed(uint64_t seed);
// Uniform over the half-open range [minInclusive, maxExclusive); returns min when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform over the closed range [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform in [0, 1].
float Value();
// Tells generator positions apart without moving the generator (replay checksums).
uint64_t StateFingerprint();

}  // namespace engine::Random

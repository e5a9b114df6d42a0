#pragma once
// Loads level "1" more heavily for the level benchmark: the level-wide creature limit,
// each spawner's own limit and every pool's size times the factor, and each creature's
// shot leaves as a volley of `factor` projectiles. Factor 1 leaves the game exactly as
// it is.

namespace engine {
class Engine;
}

namespace aerowisp::bench {

// Applies to every scene loaded from now on (the retry after a death reloads the level).
void ApplyLoadFactor(engine::Engine& engine, int factor);

}  // namespace aerowisp::bench
